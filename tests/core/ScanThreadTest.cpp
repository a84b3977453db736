// The scanning thread on its own against the emulator's bus.
#include "MiniBusServer.h"
#include "core/CScanThread.h"
#include "core/CStopEvent.h"
#include "core/CThreadSlots.h"
#include "link/HidBusBackend.h"
#include "sim/DeviceModels.h"
#include "sim/Simulator.h"

#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace zorvek::core::test {
namespace {

// Collects the scan's callbacks from its thread under one mutex and wakes the waiters on every
// change; arrived and removed hold the live-list indices reported.
class Reports {
public:
    void Add(std::set<int>& to, int index) {
        std::lock_guard lock(m_mutex);
        to.insert(index);
        m_cv.notify_all();
    }
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock lock(m_mutex);
        // The predicate form rechecks done under the lock after each notify, and it returns false
        // only if 15 seconds pass with done still false.
        return m_cv.wait_for(lock, std::chrono::seconds(15), done);
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::set<int> arrived;
    std::set<int> removed;
    int firstPasses = 0;
};

// A bus the scan runs against: a node of the mouse comes and goes.
struct TestBus {
    // address is where the HID bus backend connects; plug and unplug add and remove the mouse's
    // node on that bus.
    std::string address;
    std::function<void()> plug;
    std::function<void()> unplug;
};

void ExpectArrivalRemovalAndStop(const TestBus& bus, ScanPacing pacing) {
    // A fresh live list and its lock are shared with the scanner, and the checks below read
    // connected and path under that same lock.
    link::LiveList live = link::DeviceCatalog::MakeLiveList();
    std::mutex liveLock;
    Reports r;
    ScanReports reports;
    reports.arrived = [&](int i) { r.Add(r.arrived, i); };
    reports.removed = [&](int i) { r.Add(r.removed, i); };
    reports.firstPass = [&] {
        std::lock_guard lock(r.m_mutex);
        ++r.firstPasses;
        r.m_cv.notify_all();
    };
    CScanThread scanner(live, liveLock, reports, std::make_shared<link::HidBusBackend>(bus.address),
                        pacing);
    CThreadSlots slots;
    ASSERT_TRUE(slots.Start(0, [&](CStopEvent& stop) { scanner.Run(stop); }));
    // Slot 0 is already taken, so a second Start on it must fail.
    EXPECT_FALSE(slots.Start(0, [](CStopEvent&) {}));
    // Waiting for the first pass before plugging makes the arrival come from a later pass, not
    // from the initial listing.
    ASSERT_TRUE(r.WaitFor([&] { return r.firstPasses == 1; }));

    bus.plug();
    // The single mouse attachment shows up as two live-list entries, indices 4 and 5.
    ASSERT_TRUE(r.WaitFor([&] { return r.arrived == std::set<int>{4, 5}; }));
    {
        std::lock_guard lock(liveLock);
        EXPECT_TRUE(live[4].connected);
        EXPECT_FALSE(live[4].path.empty());
    }
    bus.unplug();
    ASSERT_TRUE(r.WaitFor([&] { return r.removed == std::set<int>{4, 5}; }));
    {
        std::lock_guard lock(liveLock);
        EXPECT_FALSE(live[4].connected);
        EXPECT_TRUE(live[4].path.empty());
    }
    // StopAll returns 0, the slot is free afterwards, and the first-pass report came exactly once
    // over the whole run.
    EXPECT_EQ(slots.StopAll(), 0);
    EXPECT_FALSE(slots.IsStarted(0));
    EXPECT_EQ(r.firstPasses, 1);
}

// Pacings whose waits outlast the test's: with the first, only the bus's
// watch wakes the scan in time; with the second, a watch that is never
// confirmed must leave the scan listing every pass.
constexpr ScanPacing kWatchOnly{600000, 0, 600000};
constexpr ScanPacing kListsUntilConfirmed{100, 0, 600000};

TEST(ScanThread, ClaimsArrivalsReleasesRemovalsAndStops) {
    // Runs the same scenario with the default pacing and with kWatchOnly, where only the bus's
    // watch can wake the scan in time.
    for (ScanPacing pacing : {ScanPacing{}, kWatchOnly}) {
        SCOPED_TRACE(pacing.idleMs);
        sim::Simulator sim;
        ASSERT_TRUE(sim.Start());
        ExpectArrivalRemovalAndStop({sim.Address(),
                                     [&] { ASSERT_TRUE(sim.Plug(sim::SimAttachment::Mouse)); },
                                     [&] { ASSERT_TRUE(sim.Unplug(sim::SimAttachment::Mouse)); }},
                                    pacing);
    }
}

TEST(ScanThread, ListsEveryPassOnABusThatDoesNotWatch) {
    link::test::MiniBusServer server;
    // The mini server gets the same node that the emulator's mouse model describes.
    const sim::VhidNodeInfo node = sim::MakeAttachmentModel(sim::SimAttachment::Mouse).node;
    ExpectArrivalRemovalAndStop({server.Address(),
                                 [&] {
                                     server.AddNode(node.name, node.vendor, node.product,
                                                    node.interfaceNumber, node.descriptor);
                                 },
                                 [&] { server.RemoveNode(node.name); }},
                                kListsUntilConfirmed);
}

// The bus with a watch that names removed nodes, as the kernel's uevents
// name hidraw nodes: the test announces a removal the bus never showed, as
// a device unplugged and plugged again on the same path between two passes.
class NamingBus : public link::HidBusBackend {
public:
    using HidBusBackend::HidBusBackend;
    // Wraps the real watch, so wakeups still come from the bus while removals come from the list
    // the test announces; if there is no inner watch, none is returned.
    std::unique_ptr<link::HidNodeWatch> Watch() override {
        std::unique_ptr<link::HidNodeWatch> inner = HidBusBackend::Watch();
        return inner ? std::make_unique<Naming>(std::move(inner), *this) : nullptr;
    }
    void Announce(const std::string& node) {
        std::lock_guard lock(m_mutex);
        m_removed.push_back(node);
    }

private:
    class Naming : public link::HidNodeWatch {
    public:
        Naming(std::unique_ptr<link::HidNodeWatch> inner, NamingBus& bus)
            : m_inner(std::move(inner)), m_bus(bus) {}
        int Fd() const override { return m_inner->Fd(); }
        int Drain() override { return m_inner->Drain(); }
        bool Confirmed() const override { return m_inner->Confirmed(); }
        std::vector<std::string> TakeRemoved() override {
            std::lock_guard lock(m_bus.m_mutex);
            // exchange hands over every announced name and leaves the list empty, so each name is
            // reported once.
            return std::exchange(m_bus.m_removed, {});
        }

    private:
        std::unique_ptr<link::HidNodeWatch> m_inner;
        NamingBus& m_bus;
    };
    std::mutex m_mutex;
    std::vector<std::string> m_removed;
};

TEST(ScanThread, ANodeRemovedAndBackOnItsPathBeforeAPassIsANewDevice) {
    sim::Simulator sim;
    ASSERT_TRUE(sim.Start());
    auto bus = std::make_shared<NamingBus>(sim.Address());
    link::LiveList live = link::DeviceCatalog::MakeLiveList();
    std::mutex liveLock;
    Reports r;
    // Arrivals are counted per index, because the same indices must arrive twice.
    std::map<int, int> arrivals;
    ScanReports reports;
    reports.arrived = [&](int i) {
        std::lock_guard lock(r.m_mutex);
        ++arrivals[i];
        r.m_cv.notify_all();
    };
    reports.removed = [&](int i) { r.Add(r.removed, i); };
    CScanThread scanner(live, liveLock, reports, bus, kWatchOnly);
    CThreadSlots slots;
    ASSERT_TRUE(slots.Start(0, [&](CStopEvent& stop) { scanner.Run(stop); }));
    ASSERT_TRUE(sim.Plug(sim::SimAttachment::Mouse));
    ASSERT_TRUE(r.WaitFor([&] { return arrivals[4] == 1 && arrivals[5] == 1; }));
    std::string path;
    {
        std::lock_guard lock(liveLock);
        path = live[4].path;
    }

    // The mouse's node was removed and is back; another device's arrival
    // wakes the scan.
    bus->Announce(path.substr(0, path.find('&')));
    // A name that matches no claimed device leaves the live list as it was.
    bus->Announce("vhid:not-claimed");
    // The pad's arrival wakes the scan, and only then does the scan take the announced removals.
    ASSERT_TRUE(sim.Plug(sim::SimAttachment::Pad));
    ASSERT_TRUE(r.WaitFor([&] {
        return r.removed == std::set<int>{4, 5} && arrivals[4] == 2 && arrivals[5] == 2;
    }));
    {
        std::lock_guard lock(liveLock);
        // The mouse is back on the same path and connected.
        EXPECT_EQ(live[4].path, path);
        EXPECT_TRUE(live[4].connected);
    }
    EXPECT_EQ(slots.StopAll(), 0);
}

TEST(StopEvent, StaysSetUntilReset) {
    CStopEvent event;
    // Wait(0) polls without blocking; once the event is set, even Wait(-1) returns true at once,
    // and only Reset clears it.
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(-1));
    event.Reset();
    EXPECT_FALSE(event.IsSet());
}

} // namespace
} // namespace zorvek::core::test
