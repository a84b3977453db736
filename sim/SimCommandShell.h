#pragma once

#include "sim/DeviceModels.h"
#include "sim/FaultPlan.h"

#include <string>
#include <vector>

namespace zorvek::sim {

class Simulator;

// The text commands of zorvek-sim ("plug mouse", "fault mouse status 0xff",
// "frames mouse 20", ...), one line at a time, against a simulator. Kept
// apart from the program so tests run the same commands. Not thread-safe (one
// shell per input stream).
class SimCommandShell {
public:
    enum class Result { Ok, Error, Quit };

    explicit SimCommandShell(Simulator& simulator) : m_sim(simulator) {}

    // Runs one line; output receives what to print (ends with a newline when
    // not empty). Empty lines and lines starting with '#' do nothing.
    Result Execute(const std::string& line, std::string& output);

    static std::string HelpText();
    // Parses the words of a fault command after the attachment
    // ("delay 1500 cmd=0x03 after=2"); false with error set when malformed.
    static bool ParseFault(const std::vector<std::string>& words, size_t first, FaultRule& rule,
                           std::string& error);

private:
    using Words = std::vector<std::string>;

    Result List(std::string& output);
    Result PlugCommand(const Words& words, bool plug, std::string& output);
    Result Wireless(const Words& words, std::string& output);
    Result Event(const Words& words, std::string& output);
    Result Key(const Words& words, std::string& output);
    Result Profile(const Words& words, std::string& output);
    Result Power(const Words& words, std::string& output);
    Result Fault(const Words& words, std::string& output);
    Result Frames(const Words& words, std::string& output);
    Result Memory(const Words& words, std::string& output);
    Result Leds(const Words& words, std::string& output);
    bool Attachment(const Words& words, size_t index, SimAttachment& attachment,
                    std::string& output);

    Simulator& m_sim;
};

} // namespace zorvek::sim
