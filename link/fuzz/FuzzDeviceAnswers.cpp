// libFuzzer target: whatever a device answers and reports, through the
// program's link. An in-memory backend offers one node with the report
// descriptor of one of the emulated attachments and hands out the input's
// pieces as the node's input reports. The command link runs every command of
// the protocol (in wired or receiver mode) on the command collection, taking
// the pieces as answers; what is left is read and decoded as event reports
// on the node's event collection.
//
// Input: byte 0 chooses the attachment (low 3 bits) and receiver mode (bit
// 3); byte 1 the key-table block size in units of 3 bytes; then pieces, each
// a length byte and that many bytes. An empty piece is a failed read (the
// device went away); when the pieces are used up, reads time out at once.
#include "common/fuzz/FuzzInput.h"
#include "link/CDeviceLink.h"
#include "link/CHidChannel.h"
#include "link/HidBackend.h"
#include "sim/DeviceModels.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

namespace {

using namespace zorvek::link;
using zorvek::fuzz::InputReader;

// The node's input reports, shared by every connection opened on it.
struct ReportQueue {
    std::mutex mutex;
    std::deque<std::vector<uint8_t>> reports;
};

class QueueConnection : public HidConnection {
public:
    explicit QueueConnection(std::shared_ptr<ReportQueue> queue) : m_queue(std::move(queue)) {}
    HidIo Read(uint8_t* buffer, size_t capacity, size_t& received, int) override {
        received = 0;
        std::lock_guard<std::mutex> lock(m_queue->mutex);
        if (m_queue->reports.empty())
            return HidIo::Timeout;
        std::vector<uint8_t> report = std::move(m_queue->reports.front());
        m_queue->reports.pop_front();
        if (report.empty())
            return HidIo::Failed;
        received = std::min(capacity, report.size());
        std::memcpy(buffer, report.data(), received);
        return HidIo::Ok;
    }
    HidIo Write(const uint8_t*, size_t, int) override { return HidIo::Ok; }
    HidIo SetOutput(const uint8_t*, size_t, int) override { return HidIo::Ok; }
    void Abort() override {}

private:
    std::shared_ptr<ReportQueue> m_queue;
};

class QueueBackend : public HidBackend {
public:
    QueueBackend(HidNodeInfo node, std::shared_ptr<ReportQueue> queue)
        : m_node(std::move(node)), m_queue(std::move(queue)) {}
    bool Enumerate(std::vector<HidNodeInfo>& nodes) override {
        nodes = {m_node};
        return true;
    }
    std::unique_ptr<HidConnection> Open(const std::string& node, bool, bool, HidNodeInfo& info,
                                        int& error) override {
        if (node != m_node.node) {
            error = ENOENT;
            return nullptr;
        }
        info = m_node;
        return std::make_unique<QueueConnection>(m_queue);
    }

private:
    HidNodeInfo m_node;
    std::shared_ptr<ReportQueue> m_queue;
};

// One emulated attachment's node and the collections (1-based, 0 for a
// single one, -1 for none) of its command and event reports.
struct Attachment {
    HidNodeInfo node;
    int command = -1;
    int events = -1;
};

int CollectionOf(const HidReportDescriptor& descriptor, uint8_t reportId) {
    if (reportId == 0)
        return -1;
    uint16_t collection = descriptor.CollectionOfReport(HidReportKind::Input, reportId);
    if (collection == 0)
        return -1;
    return descriptor.Collections().size() == 1 ? 0 : collection;
}

Attachment MakeAttachment(zorvek::sim::SimAttachment which) {
    auto model = zorvek::sim::MakeAttachmentModel(which);
    Attachment attachment;
    HidNodeInfo& node = attachment.node;
    node.node = std::string("vhid:") + model.node.name;
    node.vendorId = model.node.vendor;
    node.productId = model.node.product;
    node.version = model.node.version;
    node.interfaceNumber = model.node.interfaceNumber;
    node.descriptor = model.node.descriptor;
    HidReportDescriptor descriptor;
    if (descriptor.Parse(node.descriptor)) {
        attachment.command = CollectionOf(descriptor, model.commandReportId);
        attachment.events = CollectionOf(descriptor, model.eventReportId);
    }
    return attachment;
}

const Attachment& AttachmentAt(size_t index) {
    static const auto all = [] {
        std::array<Attachment, zorvek::sim::kSimAttachments> made;
        for (int a = 0; a < zorvek::sim::kSimAttachments; ++a)
            made[a] = MakeAttachment(static_cast<zorvek::sim::SimAttachment>(a));
        return made;
    }();
    return all[index % all.size()];
}

// Every command of the link once; none of them waits, since reads return
// at once. CMD_END is left out: it pauses 10 ms by design.
void RunCommands(CDeviceLink& link) {
    std::vector<uint8_t> buffer(4096, 0x5A);
    link.Begin();
    link.ReadInfo(buffer.data());
    link.ReadParams(0, buffer.data(), 200);
    link.WriteParams(0x80, buffer.data(), 71);
    link.ReadKeymap(buffer.data());
    link.ReadKeymapExtra(buffer.data());
    link.WriteKeymap(0, buffer.data());
    link.WriteKeymap2(0, buffer.data());
    link.ReadLightBank(1, 512, buffer.data(), 300);
    link.WriteLightBank(1, 512, buffer.data(), 300);
    link.StreamLight(buffer.data(), 120);
    link.WriteMacros(buffer.data(), 200);
    link.WriteShoot(buffer.data(), 120);
    link.ReadPower(buffer.data(), 56);
    link.LightControl();
    link.QueryWireless();
    uint8_t request[kFrameSize] = {};
    CDeviceLink::BuildFrame(request, CMD_READ_INFO, 0, 0, nullptr);
    size_t received = 0;
    link.TransactQuiet(request, sizeof request, buffer.data(), kFrameSize, received);
}

// Reads what is left as event reports on the event collection, decoding
// each.
void ReadEvents(const std::shared_ptr<QueueBackend>& backend, const Attachment& attachment) {
    if (attachment.events < 0)
        return;
    CHidChannel channel(backend);
    if (!channel.Open(CHidChannel::MakePath(attachment.node, attachment.events), true, false))
        return;
    std::vector<uint8_t> report(std::max<size_t>(channel.Caps().inputReportByteLength, 1));
    size_t received = 0;
    while (channel.ReadReport(report.data(), report.size(), received, 0))
        channel.UnpackInput(report.data(), received);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    uint8_t choice = input.Byte();
    uint16_t blockSize = static_cast<uint16_t>(input.Byte() * 3);
    const Attachment& attachment = AttachmentAt(choice & 7);
    auto queue = std::make_shared<ReportQueue>();
    while (!input.Empty())
        queue->reports.push_back(input.Piece());
    auto backend = std::make_shared<QueueBackend>(attachment.node, queue);

    CDeviceLink link(backend);
    bool receiver = (choice & 8) != 0;
    CHidChannel& channel = receiver ? link.ReceiverChannel() : link.WiredChannel();
    if (attachment.command >= 0 &&
        channel.Open(CHidChannel::MakePath(attachment.node, attachment.command), true, true)) {
        link.SetOpen(true);
        link.SetMode(receiver ? kModeReceiver : kModeWired);
        link.SetBlockSize(blockSize);
        RunCommands(link);
        channel.Close();
    }
    ReadEvents(backend, attachment);
    return 0;
}
