/*
 * Builds, opens and reads one device object for a single zorvekctl command, in the same steps the
 * window takes when a device connects. Open runs the steps in a fixed order, and the first that
 * fails ends it: Find picks the device class and its live command interface, Build creates and
 * configures the device object, OpenChannel opens its HID channel, and Read loads the key table,
 * profile and settings. Close undoes OpenChannel and Build, and Open calls it first, so a session
 * can be opened again. m_device owns the object, while m_mouse and m_headset point into it and are
 * cleared along with it.
 */
#include "app/zorvekctl/DeviceSession.h"

#include "app/zorvekctl/PrimaryScreen.h"
#include "common/Paths.h"
#include "common/Printable.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/pad/CVanterMousePadDevice.h"
#include "link/CDeviceLink.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "link/LinkResult.h"
#include "profiles/CLanguageList.h"
#include "profiles/CProfileList.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace zorvek::cli {
namespace {

using link::DeviceCatalog;
using link::InterfaceEntry;

// The device classes that have a device object to run commands on, with the
// kinds of their cable and receiver command interfaces.
struct SessionClass {
    const char* name;
    uint16_t cableKind;
    uint16_t receiverKind;
};
// The pad and the headset use the same kind for cable and receiver, so for them Find looks at the
// same catalog row twice.
constexpr SessionClass kClasses[] = {
    {"mouse", link::kKindMouse, link::kKindMouseReceiver},
    {"keyboard", link::kKindKeyboard, link::kKindKeyboardReceiver},
    {"pad", link::kKindMousePad, link::kKindMousePad},
    {"headset", link::kKindHeadset, link::kKindHeadset},
};

// "the mouse", "the mouse or the keyboard".
std::string ClassList(std::initializer_list<const char*> classes) {
    std::string text;
    size_t i = 0;
    for (const char* name : classes) {
        // A separator goes before every name except the first: " or " before the last and ", "
        // before the others, so {"mouse", "keyboard", "pad"} gives "the mouse, the keyboard or the
        // pad".
        if (i > 0)
            text += i + 1 == classes.size() ? " or " : ", ";
        text += std::string("the ") + name;
        ++i;
    }
    return text;
}

// There is no range check, so callers pass only rows taken from the catalog itself, such as a
// CommandRowOf result that is not -1 or a KeyRow result.
const InterfaceEntry& Row(int row) {
    return DeviceCatalog::InterfaceTable()[static_cast<size_t>(row)];
}

// The command row of kind in the catalog, -1 when there is none.
int CommandRowOf(uint16_t kind) {
    const auto table = DeviceCatalog::InterfaceTable();
    // The first row that matches both kind and command role wins.
    for (size_t row = 0; row < table.size(); ++row) {
        if (table[row].kind == kind && table[row].role == link::kRoleCommand)
            return static_cast<int>(row);
    }
    return -1;
}

} // namespace

// The channels are closed and the link marked shut before the owned device object is destroyed.
DeviceSession::~DeviceSession() {
    Close();
}

int DeviceSession::Open(const CliContext& context, std::initializer_list<const char*> classes) {
    // A reused session starts over, with the previous device's channels closed and its object
    // released.
    Close();
    // The data folder is set before the device object is built and its profile folders are read.
    if (!context.dataDir.empty())
        paths::SetUserDataDir(context.dataDir);
    int commandRow = -1;
    std::string path;
    // An empty class list means the mouse only, as the header states.
    int status =
        Find(context, classes.size() ? classes : std::initializer_list<const char*>{"mouse"},
             commandRow, path);
    if (status != kExitOk)
        return status;
    Build(context, commandRow);
    // Build leaves m_device null when the catalog has no device page for the interface found.
    if (!m_device) {
        std::fprintf(stderr, "zorvekctl: the %s has no device page in the catalog\n",
                     m_name.c_str());
        return kExitFailed;
    }
    status = OpenChannel(context, commandRow, path);
    if (status != kExitOk)
        return status;
    // The read's status, kExitOk or a printed failure, becomes Open's result.
    return Read();
}

void DeviceSession::Close() {
    // Nothing was built, or it was already closed, so there is nothing to release.
    if (!m_device)
        return;
    link::CDeviceLink& link = m_device->Link();
    {
        // The link is marked shut and both channels are closed under the transfer lock, so none of
        // the device object's transfers can run while they close.
        std::lock_guard lock(link.TransferLock());
        link.SetOpen(false);
        link.WiredChannel().Close();
        link.ReceiverChannel().Close();
    }
    m_device.reset();
    // These pointed into the object that was just released.
    m_mouse = nullptr;
    m_headset = nullptr;
}

// The present command interface of the device: the cable first, else the
// receiver.
int DeviceSession::Find(const CliContext& context, std::initializer_list<const char*> classes,
                        int& commandRow, std::string& path) {
    // Without --device, the device is the mouse.
    m_name = context.device.empty() ? "mouse" : context.device;
    const SessionClass* cls = nullptr;
    for (const char* taken : classes) {
        for (const SessionClass& c : kClasses) {
            // A class is chosen only when the name is both in kClasses and in the command's list.
            // For example, --device pad with {"mouse", "keyboard"} ends with "this command needs
            // the mouse or the keyboard; the pad is not supported".
            if (m_name == c.name && m_name == taken)
                cls = &c;
        }
    }
    if (!cls) {
        std::fprintf(stderr, "zorvekctl: this command needs %s; the %s is not supported\n",
                     ClassList(classes).c_str(), m_name.c_str());
        return kExitUsage;
    }
    link::LiveList live = DeviceCatalog::MakeLiveList();
    std::vector<std::string> denied;
    std::vector<int> claimed;
    link::CHidChannel probe;
    // The claim pass fills live with each catalog row's presence and path, and collects in denied
    // the paths it could not open.
    if (!DeviceCatalog::ClaimPass(probe, live, claimed, &denied)) {
        std::fprintf(stderr, "zorvekctl: cannot list HID interfaces\n");
        return kExitNoDevice;
    }
    // The cable kind comes first, so a device plugged in by cable is used even when its receiver
    // is also present.
    for (uint16_t kind : {cls->cableKind, cls->receiverKind}) {
        int row = CommandRowOf(kind);
        if (row >= 0 && live[static_cast<size_t>(row)].connected) {
            commandRow = row;
            path = live[static_cast<size_t>(row)].path;
            return kExitOk;
        }
    }
    // No interface was found connected. If a refused path has the vendor, product and collection
    // of either command row, the device is there but cannot be opened, and that is reported
    // instead of "not present".
    for (const std::string& refused : denied) {
        link::PathIds ids = DeviceCatalog::ParsePathIds(refused);
        for (uint16_t kind : {cls->cableKind, cls->receiverKind}) {
            int row = CommandRowOf(kind);
            if (row >= 0 && ids.vendorId == Row(row).vendorId &&
                ids.productId == Row(row).productId &&
                ids.collectionNumber == Row(row).collectionNumber) {
                return PermissionFailure(context, {refused});
            }
        }
    }
    std::fprintf(stderr, "zorvekctl: no %s is present\n", m_name.c_str());
    return kExitNoDevice;
}

// The device object as the device manager builds it, from the same catalog
// and layout rows; the profile is the selected one of the device's list.
void DeviceSession::Build(const CliContext& context, int commandRow) {
    // The catalog row, page and setup come from the row that DeviceCatalog::KeyRow gives for the
    // command row, not from the command row itself.
    int key = DeviceCatalog::KeyRow(commandRow);
    const InterfaceEntry& keyEntry = Row(key);
    int pageRow = DeviceCatalog::FindDevicePage(keyEntry.vendorId, keyEntry.productId,
                                                keyEntry.kind, link::kRoleCommand);
    // m_device stays null, and Open reports the missing device page.
    if (pageRow < 0)
        return;
    DeviceSetup setup = CatalogSetup(pageRow, keyEntry);
    // The keyboard is chosen by its name. The pad and the headset are chosen by the key row's
    // kind, and any other kind becomes a mouse.
    if (m_name == "keyboard") {
        m_device = std::make_unique<CVanterKeyboardDevice>();
    } else if (keyEntry.kind == link::kKindMousePad) {
        m_device = std::make_unique<CVanterMousePadDevice>();
    } else if (keyEntry.kind == link::kKindHeadset) {
        auto headset = std::make_unique<CVanterHS6533Device>();
        // The raw pointer is taken before the move, and it stays valid because moving a unique_ptr
        // does not move the object it owns.
        m_headset = headset.get();
        m_device = std::move(headset);
    } else {
        auto mouse = std::make_unique<CVanterMouseDevice>();
        m_mouse = mouse.get();
        m_device = std::move(mouse);
    }

    // The profile panel's start-up, on the same folders the device uses.
    m_device->Core().SetFolderName(setup.folderName);
    // The profile list is set up the way the profile panel starts, using the device's folders, its
    // device page kind and the interface language (--language, or else the stored index).
    profiles::CProfileList list;
    list.SetDeviceKind(DeviceCatalog::DevicePageTable()[static_cast<size_t>(pageRow)].kind);
    list.SetLanguage(context.language >= 0 ? context.language
                                           : profiles::CLanguageList::StoredIndex());
    list.SetProfileFolders(m_device->Core().DataFolder(), m_device->Core().DefaultProfilePath());
    profiles::ListResult listed = list.InitProfileList();
    // Notices and a failed listing are only printed. The build goes on with whatever profile id
    // the list reports as current.
    for (const profiles::ListNotice& notice : list.Notices())
        std::fprintf(stderr, "zorvekctl: %s\n",
                     printable::EscapeControls(profiles::NoticeText(notice)).c_str());
    if (listed != profiles::ListResult::kDone)
        std::fprintf(stderr, "zorvekctl: profile list: %s: %s\n",
                     printable::EscapeControls(list.FailedPath()).c_str(),
                     profiles::ListResultText(listed));

    setup.profileId = list.GetCurrentProfileId();
    ScreenSize screen{context.screenWidth, context.screenHeight};
    // A negative width means --screen was not given, so the primary screen's size is used.
    if (screen.width < 0)
        screen = PrimaryScreenSize();
    setup.screenWidth = screen.width;
    setup.screenHeight = screen.height;
    m_device->Configure(setup);
}

int DeviceSession::OpenChannel(const CliContext& context, int commandRow, const std::string& path) {
    link::CDeviceLink& link = m_device->Link();
    // The interface kind decides whether the receiver channel or the wired channel is opened.
    m_receiver = DeviceCatalog::IsReceiverKind(Row(commandRow).kind);
    // The lock is held until return, so the open, SetOpen and SetMode happen together with respect
    // to other transfers.
    std::lock_guard lock(link.TransferLock());
    link::CHidChannel& channel = m_receiver ? link.ReceiverChannel() : link.WiredChannel();
    if (!channel.Open(path, true, true)) {
        // EACCES becomes a permission report about this path. Any other failure is reported as the
        // device being unopenable.
        if (channel.LastError() == EACCES)
            return PermissionFailure(context, {path});
        std::fprintf(stderr, "zorvekctl: cannot open %s\n", path.c_str());
        return kExitNoDevice;
    }
    // The link is marked open, with its mode, only after the channel opened.
    link.SetOpen(true);
    link.SetMode(m_receiver ? link::kModeReceiver : link::kModeWired);
    return kExitOk;
}

// What the device does on connecting, without starting its lighting thread.
int DeviceSession::Read() {
    // The pad and the headset have neither a key table nor the mouse or keyboard settings read.
    // They take the settings-block path.
    if (m_headset || dynamic_cast<CVanterMousePadDevice*>(m_device.get()))
        return ReadLightBlock();
    const char* via = m_receiver ? " through its receiver" : "";
    // The device object's reads keep no result code: say what was asked.
    if (!m_device->ReadDeviceKeys()) {
        std::fprintf(stderr,
                     "zorvekctl: the %s's information block and key table could not be read%s "
                     "(no answer, or the request was refused)\n",
                     m_name.c_str(), via);
        return kExitFailed;
    }
    // The profile is loaded after the key table has been read, and the device's settings are read
    // after that.
    m_device->LoadProfile();
    WarnUnreadableProfile();
    // A result of 1 is success. Any other value is shown with link::ResultMeaning.
    if (int result = m_device->ReadSettings(); result != 1) {
        std::fprintf(stderr, "zorvekctl: the %s's settings could not be read%s (%s)\n",
                     m_name.c_str(), via, link::ResultMeaning(result));
        return kExitFailed;
    }
    m_device->RefreshPage();
    // Saves of what the device reported are not the command's change: a
    // command tells only the saves its own change was refused.
    m_device->Core().TakeSaveRefusal();
    return kExitOk;
}

// The pad and the headset: the profile, then the settings block the device
// holds (the bytes the lighting does not set go back as they were read).
int DeviceSession::ReadLightBlock() {
    // ReadLightBlock is reached only for a pad or a headset, so when the cast fails, m_headset is
    // set.
    auto* pad = dynamic_cast<CVanterMousePadDevice*>(m_device.get());
    LightBlockCore& block = pad ? pad->Block() : m_headset->Block();
    // Only the pad has an information block to read before its settings.
    if (pad && pad->ReadInfo() != link::kResultOk) {
        std::fprintf(stderr, "zorvekctl: the %s's information block could not be read\n",
                     m_name.c_str());
        return kExitFailed;
    }
    // Unlike Read, the settings block is read before the profile is loaded.
    if (int result = block.ReadSettings(); result != 1) {
        std::fprintf(stderr, "zorvekctl: the %s's settings could not be read (%s)\n",
                     m_name.c_str(), link::ResultMeaning(result));
        return kExitFailed;
    }
    m_device->LoadProfile();
    WarnUnreadableProfile();
    m_device->RefreshPage();
    m_device->Core().TakeSaveRefusal();
    return kExitOk;
}

// A profile file that cannot be read gives the device object the default
// profile's values (the window says the same when the device connects).
void DeviceSession::WarnUnreadableProfile() {
    // Taking the load refusal clears it. kDone means the profile file was read, so no warning is
    // given.
    DeviceCore::SaveRefusal refusal = m_device->Core().TakeLoadRefusal();
    if (refusal.result == profiles::ListResult::kDone)
        return;
    // This is a warning only: Read and ReadLightBlock go on, and the exit status is not changed.
    std::fprintf(
        stderr, "zorvekctl: warning: profile %s: %s; the default profile's values are used\n",
        printable::EscapeControls(refusal.path).c_str(), profiles::ListResultText(refusal.result));
}

} // namespace zorvek::cli
