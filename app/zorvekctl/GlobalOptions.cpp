/*
 * Turns zorvekctl's argv into a CliContext and a command name with QCommandLineParser. The parser
 * knows the flag options and the value options listed in kValueOptions. Once the first positional
 * word appears, every later word counts as positional, so a command's own options reach it
 * untouched. The values are checked after parsing, in TakeValues. Each failure is reported through
 * UsageError and turned into a Parsed result that the caller maps to an exit status.
 */
#include "app/zorvekctl/GlobalOptions.h"

#include "common/Log.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>

namespace zorvek::cli {
namespace {

// Words go through Latin-1, which maps every byte to one character and back,
// so that a folder name reaches the command byte for byte.
std::string ToBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// A one-letter name gets one dash and a longer name gets two, so "v" becomes "-v" and "json"
// becomes "--json".
std::string Dashed(const QString& name) {
    return (name.size() == 1 ? "-" : "--") + ToBytes(name);
}

// Digits only, at least one, so "", "+5" and " 5" are all rejected.
bool Decimal(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// The options that take a value, with what to say when it is missing or wrong.
struct ValueOption {
    const char* name;
    const char* valueName;
    const char* missing;
};
// The missing text is also used for a value that is present but wrong, as TakeValues shows.
constexpr ValueOption kDevice{"device", "DEVICE", "--device needs a value"};
constexpr ValueOption kDataDir{"data-dir", "DIR", "--data-dir needs a folder"};
constexpr ValueOption kLanguage{"language", "N", "--language needs a number"};
constexpr ValueOption kScreen{"screen", "WxH",
                              "--screen needs WIDTHxHEIGHT (numbers from 0 to 65535)"};
// This is the order in which the options are registered and in which ParseError compares the last
// word.
constexpr const ValueOption* kValueOptions[] = {&kDevice, &kDataDir, &kLanguage, &kScreen};

QCommandLineOption MakeOption(const ValueOption& option) {
    // Only the long name is registered, so these options have no one-letter form.
    return QCommandLineOption(QString::fromLatin1(option.name), {},
                              QString::fromLatin1(option.valueName));
}

// Why parsing failed: an unknown option, or a value option as the last word.
int ParseError(const QCommandLineParser& parser, const char* last) {
    // An unknown option comes first. Otherwise, when the last word is "--NAME" for a value option,
    // that option's own message replaces Qt's error text, so "zorvekctl --device" reports
    // "--device needs a value".
    if (!parser.unknownOptionNames().isEmpty())
        return UsageError("unknown option '" + Dashed(parser.unknownOptionNames().first()) + "'");
    for (const ValueOption* option : kValueOptions) {
        if (last == std::string("--") + option->name)
            return UsageError(option->missing);
    }
    return UsageError(ToBytes(parser.errorText()));
}

// Checks every value given (a repeated option counts by its last value).
bool TakeValues(const QCommandLineParser& parser, CliContext& context) {
    // Every value is checked in turn and the last one stays, so "--device mouse --device foo"
    // still fails.
    for (const QString& value : parser.values(QString::fromLatin1(kDevice.name))) {
        std::string device = ToBytes(value);
        if (device != "mouse" && device != "keyboard" && device != "pad" && device != "headset") {
            UsageError("unknown device '" + device + "'");
            return false;
        }
        context.device = device;
    }
    for (const QString& value : parser.values(QString::fromLatin1(kDataDir.name))) {
        context.dataDir = ToBytes(value);
        // An empty folder would leave the default data folder in place, so it is refused here.
        if (context.dataDir.empty()) {
            UsageError(kDataDir.missing);
            return false;
        }
    }
    for (const QString& value : parser.values(QString::fromLatin1(kLanguage.name))) {
        unsigned long n = 0;
        // The language must be a number that ParseNumber accepts with 1000 as its maximum.
        if (!ParseNumber(ToBytes(value), 1000, n)) {
            UsageError(kLanguage.missing);
            return false;
        }
        context.language = static_cast<int>(n);
    }
    for (const QString& value : parser.values(QString::fromLatin1(kScreen.name))) {
        // ParseScreenSize writes width and height only on success, so a bad value leaves the
        // context's screen size as it was.
        if (!ParseScreenSize(ToBytes(value), context.screenWidth, context.screenHeight)) {
            UsageError(kScreen.missing);
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    // The text splits at the first 'x'. For "1920x1080" this gives 1920 and 1080. "1920x" fails
    // because the height is empty, and "1x2x3" fails because the height "2x3" is not decimal.
    size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    unsigned long wide = 0, high = 0;
    if (!Decimal(w) || !Decimal(h) || !ParseNumber(w, 65535, wide) || !ParseNumber(h, 65535, high))
        return false;
    width = static_cast<int>(wide);
    height = static_cast<int>(high);
    return true;
}

Parsed ParseGlobalOptions(int argc, const char* const* argv, CliContext& context,
                          std::string& command) {
    QStringList args;
    // Each byte of argv becomes one Latin-1 character, so ToBytes later gives back the same bytes.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLatin1(argv[i]);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption verbose(QStringList{QStringLiteral("v"), QStringLiteral("verbose")});
    QCommandLineParser parser;
    // Options written after the command are kept as the command's own words.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOptions({help, json, verbose});
    for (const ValueOption* option : kValueOptions)
        parser.addOption(MakeOption(*option));
    if (!parser.parse(args)) {
        // The last word tells ParseError whether a value option ended the line without its value.
        ParseError(parser, argc > 1 ? argv[argc - 1] : "");
        return Parsed::Usage;
    }
    // Help is checked before the values, so --help wins even when --device or --screen is bad.
    if (parser.isSet(help))
        return Parsed::Help;
    context.json = parser.isSet(json);
    context.verbose = parser.isSet(verbose);
    // Trace logging starts before the values are checked and before any command runs.
    if (context.verbose)
        log::SetLevel(log::Level::Trace);
    if (!TakeValues(parser, context))
        return Parsed::Usage;
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return Parsed::NoCommand;
    // The first positional word is the command, and the words after it become context.args in
    // order.
    command = ToBytes(words.first());
    for (qsizetype i = 1; i < words.size(); ++i)
        context.args.push_back(ToBytes(words[i]));
    return Parsed::Run;
}

} // namespace zorvek::cli
