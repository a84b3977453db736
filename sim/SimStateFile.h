#pragma once

#include "sim/SimState.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace zorvek::sim {

// A file that keeps the emulated devices' memories across runs, as real
// devices keep theirs (zorvek-sim --state, zorvek --demo). Open reads the
// file into the devices; from then on, once their memories have stayed
// unchanged for kQuiet after a change, a snapshot replaces the file
// atomically (the old or the new file, never a torn one), and at the latest
// when the keeper is destroyed. A damaged or foreign file is reported and
// not used: it is kept under a second name before a snapshot replaces it.
// A file that cannot be read is never written over.
//
// Thread safety: Open, Flush and the destructor belong to one thread; the
// memories may change on any thread.
class SimStateFile {
public:
    static constexpr std::chrono::milliseconds kQuiet{250};

    enum class Opened {
        Restored, // the memories were read from the file
        Fresh,    // there is no file yet: factory memories, written at the first change
        Replaced, // damaged or foreign: kept aside, factory memories, written anew
        Unusable, // unreadable, or it could not be kept aside: factory memories, nothing written
    };

    SimStateFile(std::string path, simstate::Firmwares firmware);
    // Writes what changed since the last snapshot.
    ~SimStateFile();
    SimStateFile(const SimStateFile&) = delete;
    SimStateFile& operator=(const SimStateFile&) = delete;

    // Reads the file into the memories and starts keeping them (except when
    // Unusable). message says what the user should hear of: empty for
    // Restored and Fresh. Once only.
    Opened Open(std::string& message);
    // Writes a snapshot now when the memories changed since the last one;
    // true when the file holds the memories as they are.
    bool Flush();
    const std::string& Path() const { return m_path; }

private:
    struct Shared;
    void Run();
    bool Save();

    const std::string m_path;
    const simstate::Firmwares m_firmware;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace zorvek::sim
