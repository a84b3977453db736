// zorvekctl bus commands: send the running program the messages other
// programs send it on the session bus (see resources/dbus/).
#include "app/zorvekctl/Commands.h"
#include "core/bus/BusAddress.h"
#include "core/bus/CAppBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <json/json.h>
#include <sstream>

namespace zorvek::cli {
namespace {

// How long Send waits for the running program's answer before the call fails.
constexpr int kCallTimeoutMs = 5000;
// The accepted game event names; each one is also the name of the bus method called.
const char* const kGameEvents[] = {"Game_Start", "Game_End", "Game_Kill", "Game_Death"};

bool Handles(const std::string& name) {
    return name == "send";
}

// strtol with base 0 takes decimal, 0x hex and leading-zero octal, so "0x10" gives 16 and "010"
// gives 8. Empty text, trailing characters, overflow of long, or a value outside int32 all fail.
bool ParseInt(const std::string& text, int32_t& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// The message to send, built from the command line.
struct Request {
    QString method;
    QVariantList args;
};

// Prints the message on stderr and returns kExitFailed, so callers can return its result directly.
int Fail(const QString& message) {
    std::fprintf(stderr, "zorvekctl: %s\n", qPrintable(message));
    return kExitFailed;
}

// Sends the request to the running instance and waits for its answer.
int Send(const Request& request, QDBusMessage& reply) {
    // Opens a private connection named zorvekctl to the session bus address, not the default
    // connection, and drops it right after the call, whether or not the call worked.
    const std::string address = bus::SessionBusAddress();
    if (address.empty())
        return Fail(QStringLiteral("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)"));
    const QString name = QStringLiteral("zorvekctl");
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(address), name);
    if (!connection.isConnected()) {
        const QString error = connection.lastError().message();
        // The connection is dropped here too, so the named connection is not left registered.
        QDBusConnection::disconnectFromBus(name);
        return Fail(QStringLiteral("cannot reach the session bus: ") + error);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(bus::kServiceName), QLatin1String(bus::kObjectPath),
        QLatin1String(bus::kInterfaceName), request.method);
    call.setArguments(request.args);
    // Blocks for up to kCallTimeoutMs; a timeout comes back as an error reply.
    reply = connection.call(call, QDBus::Block, kCallTimeoutMs);
    QDBusConnection::disconnectFromBus(name);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // ServiceUnknown means nothing owns the service name, which is reported as the program not
        // running; any other error prints the bus's own message.
        if (reply.errorName() == QDBusError::errorString(QDBusError::ServiceUnknown))
            return Fail(QStringLiteral("the program is not running (no %1 on the session bus)")
                            .arg(QLatin1String(bus::kServiceName)));
        return Fail(reply.errorMessage());
    }
    return kExitOk;
}

// words[0] is the command word, so the values are words[1] onward: between 1 and max of them, each
// a valid int32.
bool ParseValues(const std::vector<std::string>& words, std::size_t max, QList<int>& values) {
    if (words.size() < 2 || words.size() - 1 > max)
        return false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        int32_t value = 0;
        if (!ParseInt(words[i], value))
            return false;
        values.push_back(value);
    }
    return true;
}

// Six hexadecimal digits, an optional '#' before them.
bool ParseColour(std::string text, uint32_t& rgb) {
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(),
                                         [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return false;
    rgb = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

bool IsGameEvent(const std::string& name) {
    for (const char* event : kGameEvents) {
        if (name == event)
            return true;
    }
    return false;
}

// Builds the request for "send WORDS..."; returns an exit status when the
// command line is wrong.
int Parse(const std::vector<std::string>& words, Request& request) {
    // what is empty when there are no words, and that falls through to the unknown-command message
    // without a name.
    const std::string what = words.empty() ? std::string() : words[0];
    const std::size_t n = words.size();
    if (what == "activate" && n == 1) {
        request.method = QStringLiteral("Activate");
    } else if (what == "game") {
        int32_t w = 0, v = 0;
        if (n != 4 || !IsGameEvent(words[1]) || !ParseInt(words[2], w) || !ParseInt(words[3], v))
            return UsageError("send game needs Game_Start|Game_End|Game_Kill|Game_Death W V");
        request.method = QString::fromStdString(words[1]);
        request.args = {w, v};
    } else if (what == "game-colour") {
        uint32_t rgb = 0;
        if (n != 2 || !ParseColour(words[1], rgb))
            return UsageError("send game-colour needs RRGGBB (six hexadecimal digits)");
        request.method = QStringLiteral("GameColour");
        // The colour is sent as three ints: 0xFF8000 gives 255, 128 and 0.
        request.args = {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                        static_cast<int>(rgb & 0xFF)};
    } else if (what == "light-control") {
        if (n != 2 || (words[1] != "take" && words[1] != "release"))
            return UsageError("send light-control needs take or release");
        request.method = QStringLiteral("RequestLightControl");
        // One boolean argument: true for take, false for release.
        request.args = {words[1] == "take"};
    } else if (what == "query" && n == 1) {
        request.method = QStringLiteral("QueryDevices");
    } else if (what == "music-state" && n == 1) {
        request.method = QStringLiteral("MusicState");
    } else if (what == "installer") {
        int32_t code = 0, value = 0;
        if (n != 3 || !ParseInt(words[1], code) || !ParseInt(words[2], value))
            return UsageError("send installer needs CODE VALUE");
        request.method = QStringLiteral("ReportInstaller");
        request.args = {code, value};
    } else if (what == "spectrum" || what == "levels") {
        const bool spectrum = what == "spectrum";
        QList<int> values;
        // The value limits come from bus::kSpectrumValues and bus::kLevelValues; the usage
        // messages give them as 500 and 6.
        if (!ParseValues(words, spectrum ? bus::kSpectrumValues : bus::kLevelValues, values))
            return UsageError(spectrum ? "send spectrum needs 1 to 500 numbers"
                                       : "send levels needs 1 to 6 numbers");
        request.method = spectrum ? QStringLiteral("MusicSpectrum") : QStringLiteral("MusicLevels");
        // The whole list is wrapped in one QVariant so that it goes out as a single array
        // argument, not one argument per value.
        request.args = {QVariant::fromValue(values)};
    } else {
        return UsageError("unknown send command" + (what.empty() ? "" : " '" + what + "'"));
    }
    return kExitOk;
}

// The reply's first argument may arrive still marshalled as a QDBusArgument or already as a list
// of uint; both forms are read into the same list, and a missing argument gives an empty block.
std::vector<uint32_t> BlockOf(const QDBusMessage& reply) {
    QList<uint> list;
    const QVariant first = reply.arguments().value(0);
    if (first.canConvert<QDBusArgument>())
        first.value<QDBusArgument>() >> list;
    else
        list = first.value<QList<uint>>();
    return std::vector<uint32_t>(list.begin(), list.end());
}

// Prints the device-query answer: the head, the rows, and with --json the
// whole block too.
void PrintDeviceBlock(const std::vector<uint32_t>& block, const CliContext& context) {
    // Block layout: four header values, the row count at index 4, then rows of three values
    // (vendor, product, kind) from index 5.
    constexpr std::size_t kRowsAt = 5, kRowValues = 3;
    std::size_t rows = block.size() >= kRowsAt ? block[kRowsAt - 1] : 0;
    // The count is capped by the values actually present: with 11 values and a count of 5, (11 -
    // 5) / 3 gives 2 rows, so no row reads past the end.
    rows = std::min(rows, block.size() >= kRowsAt ? (block.size() - kRowsAt) / kRowValues : 0);
    if (context.json) {
        Json::Value out(Json::objectValue);
        out["header"] = Json::Value(Json::arrayValue);
        for (std::size_t i = 0; i < 4 && i < block.size(); ++i)
            out["header"].append(block[i]);
        out["rows"] = Json::Value(Json::arrayValue);
        for (std::size_t r = 0; r < rows; ++r) {
            Json::Value row(Json::objectValue);
            row["vendor_id"] = block[kRowsAt + r * kRowValues];
            row["product_id"] = block[kRowsAt + r * kRowValues + 1];
            row["kind"] = block[kRowsAt + r * kRowValues + 2];
            out["rows"].append(row);
        }
        // The raw block follows the parsed header and rows, including any values beyond the
        // counted rows.
        out["block"] = Json::Value(Json::arrayValue);
        for (uint32_t value : block)
            out["block"].append(value);
        PrintJson(out);
        return;
    }
    std::printf("header:");
    for (std::size_t i = 0; i < 4 && i < block.size(); ++i)
        std::printf(" %u", block[i]);
    std::printf("\nrows: %zu\n", rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const uint32_t* row = &block[kRowsAt + r * kRowValues];
        std::printf("  vendor 0x%04x product 0x%04x kind %u\n", row[0], row[1], row[2]);
    }
}

// The music capture's state: the program's JSON as it is with --json,
// else a line per field and the bands in a row each.
int PrintMusicState(const std::string& text, const CliContext& context) {
    Json::Value state;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // The reply must parse as a JSON object; on failure the parser's own error text is printed.
    if (!Json::parseFromStream(builder, in, &state, &errors) || !state.isObject()) {
        std::fprintf(stderr, "zorvekctl: the program's music state is not JSON: %s\n",
                     errors.c_str());
        return kExitFailed;
    }
    if (context.json) {
        PrintJson(state);
        return kExitOk;
    }
    // Each member is printed as name: value, with an array's items on the same line, separated by
    // spaces.
    for (const std::string& name : state.getMemberNames()) {
        const Json::Value& v = state[name];
        std::printf("%s:", name.c_str());
        if (v.isArray()) {
            for (const Json::Value& x : v)
                std::printf(" %s", x.asString().c_str());
        } else {
            std::printf(" %s", v.asString().c_str());
        }
        std::printf("\n");
    }
    return kExitOk;
}

int Run(const std::string&, const CliContext& context) {
    Request request;
    if (int status = Parse(context.args, request); status != kExitOk)
        return status;
    // QtDBus needs an application object; argc and argv are locals of Run, so they outlive app,
    // which is destroyed at the end of Run.
    int argc = 1;
    char name[] = "zorvekctl";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QDBusMessage reply;
    if (int status = Send(request, reply); status != kExitOk)
        return status;
    // The query answer is printed and the command returns kExitOk, while music-state fails if its
    // reply is not JSON.
    if (request.method == QLatin1String("QueryDevices"))
        PrintDeviceBlock(BlockOf(reply), context);
    if (request.method == QLatin1String("MusicState"))
        return PrintMusicState(reply.arguments().value(0).toString().toStdString(), context);
    return kExitOk;
}

} // namespace

// Routes "send" to Run and carries the help lines for each send form.
const CommandGroup kBusCommands = {
    Handles, Run,
    "  send activate                  bring the running program's window forward\n"
    "  send game EVENT W V            a game event (Game_Start, Game_End, Game_Kill,\n"
    "                                 Game_Death) with its two values\n"
    "  send game-colour RRGGBB        the colour of the keyboard's game lighting (mode 30)\n"
    "  send light-control take        another program takes the lighting\n"
    "  send light-control release     ... or releases it\n"
    "  send query                     the running program's device-query answer\n"
    "  send music-state               the music capture's state and the last band values\n"
    "  send installer CODE VALUE      an installer's report (1 done, 3 failed, 4 progress)\n"
    "  send spectrum V...             music spectrum for the keyboard (1 to 500 values)\n"
    "  send levels V...               music levels for the keyboard (1 to 6 values)\n"};

} // namespace zorvek::cli
