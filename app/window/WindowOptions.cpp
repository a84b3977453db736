/*
 * Parses the window program's command line with Qt's parser into WindowOptions and maps tab words
 * to control names. Flags are OR-ed into the options already set, so a value the caller set true
 * stays true, and value options overwrite only when given. An unknown option, any positional word,
 * a bare "--", a malformed scale or an unknown tab word makes parsing fail, which Main answers
 * with the usage and status 2.
 */
#include "app/window/WindowOptions.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <limits>
#include <utility>

namespace zorvek::window {
namespace {

// Arguments go through Latin-1, which maps every byte to one character and
// back, so that a file name reaches the program byte for byte.
QString FromArg(const char* arg) {
    return QString::fromLatin1(arg);
}

std::string ToBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// Accepts only a base-10 integer from 0 to INT_MAX: "144" gives 144, while "-1", "1.5" or
// "3000000000" fail and leave scale untouched. 0 parses here; whether a value is used is decided
// later by IsValidDPI.
bool ParseScale(const QString& text, int& scale) {
    bool ok = false;
    long long value = text.toLongLong(&ok, 10);
    if (!ok || value < 0 || value > std::numeric_limits<int>::max())
        return false;
    scale = static_cast<int>(value);
    return true;
}

} // namespace

// Linear search over a fixed table; "macros" and "recording" both give the macro tab, the latter
// marking a run that also starts a sample recording. An unknown word, including "", returns null.
const char* TabControlOf(const std::string& word) {
    static constexpr std::pair<const char*, const char*> kTabs[] = {
        {"lighting", "deng_Op_tab"},   {"keys", "key_Op_tab"},
        {"macros", "macro_Op_tab"},    {"recording", "macro_Op_tab"},
        {"settings", "system_Op_tab"}, {"sound", "6533_voice_Op_tab"},
        {"voice", "magic_Op_tab"},     {"surround", "Virtual7.1_Op_tab"},
    };
    for (const auto& [name, control] : kTabs) {
        if (word == name)
            return control;
    }
    return nullptr;
}

bool ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options) {
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        // "--" would end the options for the parser; the program has no
        // words after them.
        if (i > 0 && QLatin1String(argv[i]) == QLatin1String("--"))
            return false;
        // argv[0] is passed along too, as QCommandLineParser::parse takes the first entry as the
        // program name.
        args << FromArg(argv[i]);
    }
    const QCommandLineOption gallery(QStringLiteral("gallery"));
    const QCommandLineOption demo(QStringLiteral("demo"));
    const QCommandLineOption demoDevices(QStringLiteral("demo-devices"), {},
                                         QStringLiteral("LIST"));
    const QCommandLineOption udev(QStringLiteral("print-udev-rules"));
    const QCommandLineOption tray(QStringLiteral("tray"));
    const QCommandLineOption verbose(QStringLiteral("verbose"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), {}, QStringLiteral("FILE"));
    const QCommandLineOption layout(QStringLiteral("layout"), {}, QStringLiteral("FILE"));
    const QCommandLineOption scale(QStringLiteral("scale"), {}, QStringLiteral("DPI"));
    const QCommandLineOption language(QStringLiteral("language"), {}, QStringLiteral("NAME"));
    const QCommandLineOption tab(QStringLiteral("tab"), {}, QStringLiteral("NAME"));
    QCommandLineParser parser;
    parser.addOptions({gallery, demo, demoDevices, udev, tray, verbose, screenshot, layout, scale,
                       language, tab});
    if (!parser.parse(args) || !parser.positionalArguments().isEmpty())
        return false;

    options.gallery = options.gallery || parser.isSet(gallery);
    // --demo-devices alone also turns the demo on.
    options.demo = options.demo || parser.isSet(demo) || parser.isSet(demoDevices);
    if (parser.isSet(demoDevices))
        options.demoDevices = ToBytes(parser.value(demoDevices));
    options.printUdevRules = options.printUdevRules || parser.isSet(udev);
    options.tray = options.tray || parser.isSet(tray);
    options.verbose = options.verbose || parser.isSet(verbose);
    if (parser.isSet(screenshot))
        options.screenshot = ToBytes(parser.value(screenshot));
    if (parser.isSet(layout))
        options.layout = ToBytes(parser.value(layout));
    if (parser.isSet(scale) && !ParseScale(parser.value(scale), options.scale))
        return false;
    // A language name becomes a resource path, "ru" giving "lang/ru.json"; the name itself is not
    // checked here.
    if (parser.isSet(language))
        options.language = "lang/" + ToBytes(parser.value(language)) + ".json";
    if (parser.isSet(tab)) {
        options.tab = ToBytes(parser.value(tab));
        // An unknown tab word fails the whole parse rather than being ignored.
        if (!TabControlOf(options.tab))
            return false;
    }
    return true;
}

void PrintWindowUsage() {
    std::fprintf(stderr,
                 "usage: zorvek [--demo | --demo-devices LIST] [--tray] [--language "
                 "en|ru|zh_TW|zh_CN] [--scale DPI] [--tab lighting|keys|macros|recording|settings] "
                 "[--screenshot FILE] [--verbose]\n"
                 "       zorvek --gallery [--layout FILE.xml] [--scale DPI] [--screenshot FILE]\n"
                 "       zorvek --print-udev-rules\n");
}

} // namespace zorvek::window
