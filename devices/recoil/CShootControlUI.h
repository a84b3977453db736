#pragma once

#include "profiles/RecoilGuns.h"
#include "ui/CHorizontalLayoutUI.h"

#include <memory>
#include <string>

namespace zorvek::recoil {

// Control names of the recoil panel.
namespace controls {
inline constexpr const char* kPanel = "ShootControlItem";
inline constexpr const char* kGunOption = "shoot_gun_op_";
inline constexpr const char* kBulletOption = "bullet_op_";
inline constexpr const char* kEditLayout = "bullet_edit_layout";
inline constexpr const char* kIndex = "bullet_select_index";
inline constexpr const char* kPrev = "bullet_selected_prev";
inline constexpr const char* kNext = "bullet_selected_next";
inline constexpr const char* kXCheck = "bullet_x_check";
inline constexpr const char* kYCheck = "bullet_y_check";
inline constexpr const char* kXEdit = "bullet_x_eidt";
inline constexpr const char* kYEdit = "bullet_y_eidt";
inline constexpr const char* kDelayEdit = "bullet_delay_eidt";
inline constexpr const char* kImport = "shootdate_import_btn";
inline constexpr const char* kExport = "shootdate_export_btn";
inline constexpr const char* kSave = "shootdate_save_btn";
inline constexpr const char* kReset = "shootdate_reset_btn";
inline constexpr const char* kImages = "shoot_image_display_switch";
} // namespace controls

// The recoil panel of the mouse page ("ShootControlItem", layout tag
// "ShootControl", content "ShootKeySetControlUI"): four guns of 30 bullets,
// each bullet's X and Y move and delay, kept in the gun files
// (profiles::RecoilGuns). A change of one of the three edits is saved when
// the edit loses the focus; the direction options only change their
// captions until then. Every control may be missing. User-interface thread
// only.
class CShootControlUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kXmlTag = "ShootControl";
    static constexpr const char* kInterface = "ShootControl";

    static void Register();
    static CShootControlUI* Of(DuiLib::CControlUI& page);
    DuiLib::CDuiString GetClass() const override { return "ShootControlUI"; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // The data and default-data folders; then the guns whose files are
    // missing or broken get their factory tables, gun 0 and bullet 0 show.
    void SetFolders(const std::string& dataFolder, const std::string& defaultFolder);
    void InitShootPanel();
    profiles::RecoilGuns& Guns() { return *m_guns; }

    void SelectGun(int gun);
    void SelectBullet(int bullet);
    void ShowBullet(int gun, int bullet);
    profiles::ListResult SaveBullet(int gun, int bullet);
    // The caption of a direction option as its state says.
    void ShowCaption(const char* check);
    int SelectedGun() const { return m_gun; }
    int SelectedBullet() const { return m_bullet; }

    profiles::ListResult ImportGun(const std::string& path);
    profiles::ListResult ExportGun(const std::string& path);
    profiles::ListResult ResetGun();

private:
    DuiLib::CControlUI* Child(const std::string& name) { return FindControl(name); }
    int EditNumber(const char* edit);
    bool Checked(const char* check);

    std::unique_ptr<profiles::RecoilGuns> m_guns =
        std::make_unique<profiles::RecoilGuns>(std::string(), std::string());
    int m_gun = 0;
    int m_bullet = -1;
};

} // namespace zorvek::recoil
