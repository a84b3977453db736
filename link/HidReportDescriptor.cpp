/*
 * Parses a HID report descriptor into top-level collections, data fields and a flat usage table,
 * then uses that model to count capabilities and decode reports. HidDescriptorParser walks the
 * items and keeps global state, with a push/pop stack. It also keeps local usages, which each main
 * item consumes and then clears. Every Input, Output or Feature item advances a bit counter per
 * kind and report id, and Finish turns those counters into byte lengths per collection. Caps
 * counts button and value capabilities, BuildDataItems expands fields into data items, and Unpack
 * fills those items from one report whose byte 0 is the report id.
 */
#include "link/HidReportDescriptor.h"

#include <algorithm>
#include <limits>

namespace zorvek::link {

namespace {

// Data fields wider than this are rejected because values are extracted into 32 bits; constant
// padding fields may be wider.
constexpr uint32_t kMaxDataFieldBits = 32;
// Limit on nested Push items before parsing fails.
constexpr size_t kMaxGlobalStack = 8;

// Global item values, which persist across main items until they are changed or restored by Pop.
// The Raw copies keep the unsigned bits of the maxima, so a maximum that reads negative as signed
// can be reread.
struct GlobalState {
    uint16_t usagePage = 0;
    int32_t logicalMinimum = 0;
    int32_t logicalMaximum = 0;
    uint32_t logicalMaximumRaw = 0;
    int32_t physicalMinimum = 0;
    int32_t physicalMaximum = 0;
    uint32_t physicalMaximumRaw = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// Local items collected since the last main item. usageHasPage runs parallel to usages and records
// whether a usage came as a 4-byte item carrying its own page.
struct LocalState {
    std::vector<uint32_t> usages; // extended: page << 16 | id when page given
    std::vector<bool> usageHasPage;
    uint32_t usageMinimum = 0;
    uint32_t usageMaximum = 0;
    bool minimumHasPage = false;
    bool haveMinimum = false;
    bool haveMaximum = false;

    void Clear() {
        usages.clear();
        usageHasPage.clear();
        haveMinimum = haveMaximum = minimumHasPage = false;
        usageMinimum = usageMaximum = 0;
    }
};

// Sign-extends item data by its byte size, e.g. 0xFF of size 1 gives -1; sizes 0 and 4 keep the 32
// bits unchanged.
int32_t SignedValue(uint32_t value, size_t size) {
    switch (size) {
    case 1:
        return static_cast<int8_t>(value);
    case 2:
        return static_cast<int16_t>(value);
    default:
        return static_cast<int32_t>(value);
    }
}

// Reads bitSize (<= 32) bits at bitOffset of data, little-endian.
uint32_t ExtractBits(const uint8_t* data, uint32_t bitOffset, uint32_t bitSize) {
    // Gathers only the bytes the field touches into 64 bits, then shifts out the bits below the
    // offset. For example, offset 12 and size 8 read bytes 1 and 2 and shift by 4. Callers must
    // ensure those bytes lie inside data.
    uint64_t word = 0;
    uint32_t first = bitOffset / 8;
    uint32_t last = (bitOffset + bitSize + 7) / 8;
    for (uint32_t i = first; i < last; ++i)
        word |= static_cast<uint64_t>(data[i]) << (8 * (i - first));
    word >>= bitOffset % 8;
    uint64_t mask = bitSize >= 32 ? 0xFFFFFFFFull : ((1ull << bitSize) - 1);
    return static_cast<uint32_t>(word & mask);
}

// Flips and subtracts the sign bit: with bitSize 4, raw 0xE gives (0xE ^ 8) - 8 = 6 - 8 = -2.
int32_t SignExtend(uint32_t value, uint32_t bitSize) {
    if (bitSize == 0 || bitSize >= 32)
        return static_cast<int32_t>(value);
    uint32_t sign = 1u << (bitSize - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

// The logical value of raw field bits: signed when the logical range has a
// negative minimum, else unsigned.
int64_t LogicalValue(const HidField& f, uint32_t raw) {
    // E.g. 4-bit raw 0xF is -1 when the minimum is -8, but 15 when it is 0.
    if (f.logicalMinimum < 0)
        return SignExtend(raw, f.bitSize);
    return raw;
}

size_t KindIndex(HidReportKind kind) {
    return static_cast<size_t>(kind);
}

} // namespace

// Walks the items of one descriptor and fills a HidReportDescriptor.
class HidDescriptorParser {
public:
    explicit HidDescriptorParser(HidReportDescriptor& out) : m_out(out) {}

    // The low two bits of each prefix give the data size (size code 3 means 4 bytes), and the data
    // is read little-endian. Any failure stops parsing with m_error set; success also needs every
    // collection closed.
    bool Run(const uint8_t* data, size_t length) {
        size_t pos = 0;
        while (pos < length) {
            uint8_t prefix = data[pos];
            // Long items are skipped uninterpreted: three header bytes, then as many data bytes as
            // byte 1 says.
            if (prefix == 0xFE) { // long item: size, tag, data
                // The first test ensures that data[pos + 1] exists before it is read.
                if (pos + 3 > length || pos + 3 + data[pos + 1] > length)
                    return Fail("truncated long item");
                pos += 3 + data[pos + 1];
                continue;
            }
            static constexpr size_t kSizes[4] = {0, 1, 2, 4};
            size_t size = kSizes[prefix & 3];
            if (pos + 1 + size > length)
                return Fail("truncated item");
            uint32_t value = 0;
            for (size_t i = 0; i < size; ++i)
                value |= static_cast<uint32_t>(data[pos + 1 + i]) << (8 * i);
            // Masking off the size bits lets, e.g., prefixes 0x05 and 0x06 both reach Usage Page
            // 0x04.
            if (!Item(prefix & 0xFC, value, size))
                return false;
            pos += 1 + size;
        }
        if (m_depth != 0)
            return Fail("collection not closed");
        Finish();
        return true;
    }

private:
    bool Fail(const char* why) {
        m_out.m_error = why;
        return false;
    }

    bool Item(uint8_t tag, uint32_t value, size_t size) {
        // Bits 2 and 3 select main, global, local or reserved.
        switch (tag & 0x0C) {
        case 0x00:
            return Main(tag, value);
        case 0x04:
            return Global(tag, value, size);
        case 0x08:
            return Local(tag, value, size);
        default:
            return true; // reserved item type: ignored
        }
    }

    bool Global(uint8_t tag, uint32_t value, size_t size) {
        GlobalState& g = m_global;
        switch (tag) {
        case 0x04:
            g.usagePage = static_cast<uint16_t>(value);
            break;
        case 0x14:
            // A 1-byte Logical Maximum 0xFF reads as -1 here; Field corrects it from
            // logicalMaximumRaw when the minimum is non-negative.
            g.logicalMinimum = SignedValue(value, size);
            break;
        case 0x24:
            g.logicalMaximum = SignedValue(value, size);
            g.logicalMaximumRaw = value;
            break;
        case 0x34:
            g.physicalMinimum = SignedValue(value, size);
            break;
        case 0x44:
            g.physicalMaximum = SignedValue(value, size);
            g.physicalMaximumRaw = value;
            break;
        case 0x74:
            g.reportSize = value;
            break;
        case 0x84:
            // Report id 0 stands for "no report id" in this model, so it is rejected, and ids must
            // fit one byte. Any Report ID item marks the whole descriptor as using ids.
            if (value == 0 || value > 255)
                return Fail("invalid report id");
            g.reportId = static_cast<uint8_t>(value);
            m_out.m_usesReportIds = true;
            break;
        case 0x94:
            g.reportCount = value;
            break;
        case 0xA4:
            // Push copies the whole global state, and Pop restores all of it, including report id
            // and usage page.
            if (m_stack.size() >= kMaxGlobalStack)
                return Fail("push stack too deep");
            m_stack.push_back(g);
            break;
        case 0xB4:
            if (m_stack.empty())
                return Fail("pop without push");
            g = m_stack.back();
            m_stack.pop_back();
            break;
        default:
            break; // unit, unit exponent: not needed
        }
        return true;
    }

    bool Local(uint8_t tag, uint32_t value, size_t size) {
        LocalState& l = m_local;
        switch (tag) {
        case 0x08:
            if (l.usages.size() >= HidReportDescriptor::kMaxUsages)
                return Fail("too many usages");
            l.usages.push_back(value);
            l.usageHasPage.push_back(size == 4);
            break;
        case 0x18:
            l.usageMinimum = value;
            // Only the minimum's item size decides whether the range carries its own page; page
            // bits of the maximum are dropped.
            l.minimumHasPage = size == 4;
            l.haveMinimum = true;
            break;
        case 0x28:
            l.usageMaximum = value;
            l.haveMaximum = true;
            break;
        default:
            break; // designators, strings, delimiters: not needed
        }
        return true;
    }

    bool Main(uint8_t tag, uint32_t value) {
        bool ok = true;
        switch (tag) {
        case 0x80:
            ok = Field(HidReportKind::Input, value);
            break;
        case 0x90:
            ok = Field(HidReportKind::Output, value);
            break;
        case 0xB0:
            ok = Field(HidReportKind::Feature, value);
            break;
        case 0xA0:
            ok = OpenCollection();
            break;
        case 0xC0:
            if (m_depth == 0)
                return Fail("end collection without collection");
            --m_depth;
            break;
        default:
            break;
        }
        // Every main item clears the local state, including End Collection and unknown main tags,
        // even when the item failed.
        m_local.Clear();
        return ok;
    }

    // Only top-level collections become entries; nested ones only add depth, so their fields
    // belong to the enclosing top-level collection. Its usage comes from the first usage, or else
    // from a usage minimum.
    bool OpenCollection() {
        if (m_depth >= HidReportDescriptor::kMaxDepth)
            return Fail("collections nested too deep");
        ++m_depth;
        if (m_depth > 1)
            return true;
        if (m_out.m_collections.size() >= HidReportDescriptor::kMaxCollections)
            return Fail("too many collections");
        HidCollection collection;
        collection.usagePage = m_global.usagePage;
        if (!m_local.usages.empty()) {
            uint32_t usage = m_local.usages.front();
            if (m_local.usageHasPage.front())
                collection.usagePage = static_cast<uint16_t>(usage >> 16);
            collection.usage = static_cast<uint16_t>(usage);
        } else if (m_local.haveMinimum) {
            collection.usage = static_cast<uint16_t>(m_local.usageMinimum);
        }
        m_out.m_collections.push_back(collection);
        return true;
    }

    // Every data main item, constant or not, advances the bit counter of its kind and report id,
    // so that later fields get correct offsets. E.g. Report Size 8 times Report Count 3, after 4
    // used bits, gives offset 4 and 28 used bits.
    bool Field(HidReportKind kind, uint32_t flags) {
        const GlobalState& g = m_global;
        uint64_t bits = static_cast<uint64_t>(g.reportSize) * g.reportCount;
        uint64_t& used = m_bits[KindIndex(kind)][g.reportId];
        // Both the item alone and the running total must fit kMaxReportBytes.
        if (bits > static_cast<uint64_t>(HidReportDescriptor::kMaxReportBytes) * 8 ||
            used + bits > static_cast<uint64_t>(HidReportDescriptor::kMaxReportBytes) * 8)
            return Fail("report too long");
        uint32_t offset = static_cast<uint32_t>(used);
        used += bits;
        bool constant = (flags & 1u) != 0;
        if (m_depth == 0 || bits == 0)
            return true; // outside any collection or empty: padding only
        // Constant items still register their report id, so a collection's report length covers
        // padding-only reports.
        NoteReport(kind, g.reportId);
        if (constant)
            return true;
        if (g.reportSize > kMaxDataFieldBits)
            return Fail("data field wider than 32 bits");
        if (m_out.m_fields.size() >= HidReportDescriptor::kMaxFields)
            return Fail("too many fields");
        HidField field;
        field.kind = kind;
        field.reportId = g.reportId;
        // Collection numbers are 1-based: the current top-level collection is the last one pushed,
        // so the size equals its number.
        field.collection = static_cast<uint16_t>(m_out.m_collections.size());
        field.bitOffset = offset;
        field.bitSize = static_cast<uint16_t>(g.reportSize);
        // The count is clamped to 65535 here, though the bit counter already used the full count.
        field.count = static_cast<uint16_t>(std::min<uint32_t>(g.reportCount, 0xFFFF));
        field.flags = flags;
        field.usagePage = g.usagePage;
        field.logicalMinimum = g.logicalMinimum;
        field.logicalMaximum = g.logicalMaximum;
        // A maximum that only looks negative because its top bit is set is reread as unsigned,
        // e.g. 1-byte 0xFF against minimum 0 becomes 255; masking to 31 bits keeps it within
        // int32.
        if (g.logicalMinimum >= 0 && g.logicalMaximum < 0)
            field.logicalMaximum = static_cast<int32_t>(g.logicalMaximumRaw & 0x7FFFFFFF);
        field.physicalMinimum = g.physicalMinimum;
        field.physicalMaximum = g.physicalMaximum;
        if (g.physicalMinimum >= 0 && g.physicalMaximum < 0)
            field.physicalMaximum = static_cast<int32_t>(g.physicalMaximumRaw & 0x7FFFFFFF);
        if (!FieldUsages(field))
            return false;
        m_out.m_fields.push_back(field);
        return true;
    }

    // A usage minimum together with a maximum makes a range, which wins over listed usages; a
    // minimum alone is ignored here. Listed usages are appended to the shared table and referenced
    // by index and count.
    bool FieldUsages(HidField& field) {
        const LocalState& l = m_local;
        if (l.haveMinimum && l.haveMaximum) {
            field.isRange = true;
            if (l.minimumHasPage)
                field.usagePage = static_cast<uint16_t>(l.usageMinimum >> 16);
            field.usageMinimum = static_cast<uint16_t>(l.usageMinimum);
            field.usageMaximum = static_cast<uint16_t>(l.usageMaximum);
            if (field.usageMaximum < field.usageMinimum)
                return Fail("usage maximum below minimum");
            return true;
        }
        if (m_out.m_usages.size() + l.usages.size() > HidReportDescriptor::kMaxUsages)
            return Fail("too many usages");
        // The first listed usage's own page, if it has one, becomes the page of the whole field.
        if (!l.usages.empty() && l.usageHasPage.front())
            field.usagePage = static_cast<uint16_t>(l.usages.front() >> 16);
        field.usageIndex = static_cast<uint32_t>(m_out.m_usages.size());
        field.usageCount = static_cast<uint32_t>(l.usages.size());
        for (uint32_t usage : l.usages)
            m_out.m_usages.push_back(static_cast<uint16_t>(usage));
        return true;
    }

    // Records, without duplicates, which report ids of each kind the current top-level collection
    // uses; fields reach it only inside a collection, so back() exists.
    void NoteReport(HidReportKind kind, uint8_t reportId) {
        std::vector<uint8_t>& ids = m_out.m_collections.back().reportIds[KindIndex(kind)];
        if (std::find(ids.begin(), ids.end(), reportId) == ids.end())
            ids.push_back(reportId);
    }

    // Each length is one id byte plus the longest report's bits rounded up to bytes, e.g. 20 bits
    // give 1 + 3 = 4. The id byte counts even without report ids, matching the 0 byte that Read
    // inserts.
    void Finish() {
        for (HidCollection& collection : m_out.m_collections) {
            for (size_t kind = 0; kind < kHidReportKinds; ++kind) {
                uint64_t longest = 0;
                for (uint8_t id : collection.reportIds[kind])
                    longest = std::max(longest, 1 + (m_bits[kind][id] + 7) / 8);
                collection.reportByteLength[kind] = static_cast<uint16_t>(longest);
            }
        }
    }

    HidReportDescriptor& m_out;
    GlobalState m_global;
    LocalState m_local;
    std::vector<GlobalState> m_stack;
    size_t m_depth = 0;
    // Bits used so far, indexed by report kind and report id.
    uint64_t m_bits[kHidReportKinds][256] = {};
};

// Every result is reset first, so a failed parse leaves empty tables and only the error text. A
// null pointer with length 0 parses to an empty descriptor.
bool HidReportDescriptor::Parse(const uint8_t* data, size_t length) {
    m_collections.clear();
    m_fields.clear();
    m_usages.clear();
    m_usesReportIds = false;
    m_error.clear();
    if (data == nullptr && length != 0) {
        m_error = "no data";
        return false;
    }
    HidDescriptorParser parser(*this);
    if (parser.Run(data, length))
        return true;
    std::string error = m_error;
    m_collections.clear();
    m_fields.clear();
    m_usages.clear();
    m_usesReportIds = false;
    m_error = error;
    return false;
}

// Returns the 1-based number of the first collection that lists the id for that kind, or 0 when
// none does.
uint16_t HidReportDescriptor::CollectionOfReport(HidReportKind kind, uint8_t reportId) const {
    for (size_t i = 0; i < m_collections.size(); ++i) {
        const std::vector<uint8_t>& ids = m_collections[i].reportIds[KindIndex(kind)];
        if (std::find(ids.begin(), ids.end(), reportId) != ids.end())
            return static_cast<uint16_t>(i + 1);
    }
    return 0;
}

uint16_t HidReportDescriptor::MaxReportByteLength(HidReportKind kind) const {
    uint16_t longest = 0;
    for (const HidCollection& collection : m_collections)
        longest = std::max(longest, collection.reportByteLength[KindIndex(kind)]);
    return longest;
}

namespace {

// Number of button capabilities of a field (one per usage of a list).
size_t ButtonCapCount(const HidField& field) {
    // A range gives one capability and a list one per usage; a field without usages still counts
    // once.
    return field.isRange || field.usageCount == 0 ? 1 : field.usageCount;
}

// Number of value usages (data items) of a field.
size_t ValueItemCount(const HidField& field) {
    // A range gives one item per usage, capped by the report count, e.g. usages 0x30 to 0x32 with
    // count 2 give 2. A list is capped the same way.
    if (field.isRange)
        return std::min<size_t>(field.usageMaximum - field.usageMinimum + 1u, field.count);
    if (field.usageCount == 0)
        return 1;
    return std::min<size_t>(field.usageCount, field.count);
}

} // namespace

// Collection is 1-based; 0 or an unknown number returns default caps. A range value field counts
// as one capability, while a list counts one per item.
HidCaps HidReportDescriptor::Caps(uint16_t collection) const {
    HidCaps caps;
    if (collection == 0 || collection > m_collections.size())
        return caps;
    const HidCollection& c = m_collections[collection - 1];
    caps.usagePage = c.usagePage;
    caps.usage = c.usage;
    caps.inputReportByteLength = c.reportByteLength[0];
    caps.outputReportByteLength = c.reportByteLength[1];
    caps.featureReportByteLength = c.reportByteLength[2];
    uint16_t* buttons[kHidReportKinds] = {&caps.numberInputButtonCaps, &caps.numberOutputButtonCaps,
                                          &caps.numberFeatureButtonCaps};
    uint16_t* values[kHidReportKinds] = {&caps.numberInputValueCaps, &caps.numberOutputValueCaps,
                                         &caps.numberFeatureValueCaps};
    for (const HidField& field : m_fields) {
        if (field.collection != collection)
            continue;
        size_t kind = KindIndex(field.kind);
        if (field.IsButton())
            *buttons[kind] = static_cast<uint16_t>(*buttons[kind] + ButtonCapCount(field));
        else
            *values[kind] =
                static_cast<uint16_t>(*values[kind] + (field.isRange ? 1 : ValueItemCount(field)));
    }
    return caps;
}

// Button items of the collection and kind come first, then value items, each in field order, up to
// kMaxDataItems in total. Each button item gets a zero-filled usage list sized for its whole usage
// page, because Unpack gathers the usages of every button field of that page into it.
std::vector<HidDataItem> HidReportDescriptor::BuildDataItems(uint16_t collection,
                                                             HidReportKind kind) const {
    std::vector<HidDataItem> items;
    // Usage list capacity per usage page: every usage that can be reported
    // at once by the button fields of that page.
    auto capacity = [&](uint16_t page) {
        uint32_t total = 0;
        for (const HidField& f : m_fields) {
            if (f.collection == collection && f.kind == kind && f.IsButton() && f.usagePage == page)
                total += f.count;
        }
        return std::min(total, kMaxUsageListLength);
    };
    for (uint32_t index = 0; index < m_fields.size(); ++index) {
        const HidField& f = m_fields[index];
        if (f.collection != collection || f.kind != kind || !f.IsButton())
            continue;
        for (size_t cap = 0; cap < ButtonCapCount(f) && items.size() < kMaxDataItems; ++cap) {
            HidDataItem item;
            item.isButton = true;
            item.usagePage = f.usagePage;
            item.reportId = f.reportId;
            item.fieldIndex = index;
            if (f.isRange) {
                item.usageMinimum = f.usageMinimum;
                item.usageMaximum = f.usageMaximum;
            } else if (f.usageCount != 0) {
                // For a list, capability cap is usage cap of the field, so its minimum and maximum
                // are that one usage.
                item.usageMinimum = item.usageMaximum = m_usages[f.usageIndex + cap];
            }
            item.usageCapacity = capacity(f.usagePage);
            item.usages.assign(item.usageCapacity, 0);
            items.push_back(std::move(item));
        }
    }
    for (uint32_t index = 0; index < m_fields.size(); ++index) {
        const HidField& f = m_fields[index];
        if (f.collection != collection || f.kind != kind || !f.IsValue())
            continue;
        // Each value item names one element of the field: its usage is the minimum plus the
        // element for a range, or the element-th listed usage.
        for (size_t element = 0; element < ValueItemCount(f) && items.size() < kMaxDataItems;
             ++element) {
            HidDataItem item;
            item.usagePage = f.usagePage;
            item.reportId = f.reportId;
            item.fieldIndex = index;
            item.fieldElement = static_cast<uint16_t>(element);
            if (f.isRange)
                item.usage = static_cast<uint16_t>(f.usageMinimum + element);
            else if (f.usageCount != 0)
                item.usage = m_usages[f.usageIndex + element];
            items.push_back(std::move(item));
        }
    }
    return items;
}

namespace {

// The usage that element i of a button field reports, 0 for none.
uint16_t ButtonUsage(const HidField& f, const std::vector<uint16_t>& usages, const uint8_t* data,
                     uint32_t element) {
    // Array fields hold one index per element, and the offset of the value from the logical
    // minimum selects the usage. For example, minimum 1 and value 3 select the third usage.
    // Variable fields hold one bit per element, and list elements past the last usage reuse the
    // last one.
    if (f.IsArray()) {
        uint32_t raw = ExtractBits(data, f.bitOffset + element * f.bitSize, f.bitSize);
        int64_t value = LogicalValue(f, raw);
        // Out-of-range values, such as 0 with minimum 1, report no usage.
        if (value < f.logicalMinimum || value > f.logicalMaximum)
            return 0;
        int64_t index = value - f.logicalMinimum;
        if (f.isRange)
            return index <= f.usageMaximum - f.usageMinimum
                       ? static_cast<uint16_t>(f.usageMinimum + index)
                       : 0;
        return index < f.usageCount ? usages[f.usageIndex + index] : 0;
    }
    if (ExtractBits(data, f.bitOffset + element, 1) == 0)
        return 0;
    if (f.isRange)
        return element <= static_cast<uint32_t>(f.usageMaximum - f.usageMinimum)
                   ? static_cast<uint16_t>(f.usageMinimum + element)
                   : 0;
    if (f.usageCount == 0)
        return 0;
    return usages[f.usageIndex + std::min(element, f.usageCount - 1)];
}

// The physical value of a logical one, scaled linearly between the field's
// logical and physical ranges. Both spans may take 33 bits, so their product
// is formed in 128 bits; a logical value outside its declared range (as a
// hostile device may send) can scale beyond 32 bits and is held at the
// nearest representable value.
int32_t ScaleToPhysical(const HidField& f, int64_t logical) {
    using Wide = __int128;
    Wide span = static_cast<Wide>(f.physicalMaximum) - f.physicalMinimum;
    Wide range = static_cast<Wide>(f.logicalMaximum) - f.logicalMinimum;
    // E.g. logical 0 to 255 and physical 0 to 1000 turn logical 128 into 128000 / 255 = 501, since
    // division truncates toward zero.
    Wide physical =
        f.physicalMinimum + (static_cast<Wide>(logical) - f.logicalMinimum) * span / range;
    return static_cast<int32_t>(std::clamp<Wide>(physical, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

// Tests in 64 bits whether bits bits from the field's offset lie within dataBytes bytes.
bool FieldFits(const HidField& f, uint32_t bits, size_t dataBytes) {
    return f.bitOffset + static_cast<uint64_t>(bits) <= static_cast<uint64_t>(dataBytes) * 8;
}

} // namespace

// Byte 0 is the report id, and field offsets count from byte 1. Items of other report ids or
// unknown fields are left untouched, and items whose field kind differs get an incompatible
// status. Null or empty input changes nothing and returns true.
bool HidReportDescriptor::Unpack(const uint8_t* report, size_t length, HidReportKind kind,
                                 HidDataItem* items, size_t count) const {
    if (report == nullptr || length == 0)
        return true;
    const uint8_t reportId = report[0];
    const uint8_t* data = report + 1;
    const size_t dataBytes = length - 1;
    for (size_t i = 0; i < count; ++i) {
        HidDataItem& item = items[i];
        if (item.reportId != reportId || item.fieldIndex >= m_fields.size())
            continue;
        const HidField& own = m_fields[item.fieldIndex];
        if (own.kind != kind) {
            item.status = kHidStatusIncompatibleReport;
            continue;
        }
        item.status = kHidStatusSuccess;
        item.dataSet = true;
        // Collects the usages set in all button fields with the same kind, report id, collection
        // and page, filtered to the item's own usage range and capped at its capacity. A field
        // that doesn't fit the report marks the item too short, but the others are still read.
        if (item.isButton) {
            uint32_t n = 0;
            for (const HidField& f : m_fields) {
                if (f.kind != kind || f.reportId != reportId || f.collection != own.collection ||
                    !f.IsButton() || f.usagePage != item.usagePage)
                    continue;
                uint32_t bits = f.IsArray() ? f.bitSize * f.count : f.count;
                if (!FieldFits(f, bits, dataBytes)) {
                    item.status = kHidStatusReportTooShort;
                    continue;
                }
                for (uint32_t e = 0; e < f.count && n < item.usageCapacity; ++e) {
                    uint16_t usage = ButtonUsage(f, m_usages, data, e);
                    if (usage != 0 && usage >= item.usageMinimum && usage <= item.usageMaximum)
                        item.usages[n++] = usage;
                }
            }
            // A 0 after the last usage ends the list when it is not full.
            if (n < item.usageCapacity)
                item.usages[n] = 0;
            continue;
        }
        // Element e sits e report sizes after the field's offset. If the report is too short for
        // it, unpacking stops with false, and later items stay unprocessed.
        uint32_t bit = own.bitOffset + static_cast<uint32_t>(item.fieldElement) * own.bitSize;
        if (bit + static_cast<uint64_t>(own.bitSize) > static_cast<uint64_t>(dataBytes) * 8) {
            item.status = kHidStatusReportTooShort;
            return false;
        }
        item.rawValue = ExtractBits(data, bit, own.bitSize);
        int64_t logical = LogicalValue(own, item.rawValue);
        // Scaling needs both ranges to increase; otherwise the logical value is stored unscaled.
        item.scaledValue =
            own.physicalMaximum > own.physicalMinimum && own.logicalMaximum > own.logicalMinimum
                ? ScaleToPhysical(own, logical)
                : static_cast<int32_t>(logical);
    }
    return true;
}

} // namespace zorvek::link
