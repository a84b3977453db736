#!/usr/bin/env python3
"""Writes the skin's language files resources/skin/lang/{en,ru,zh_TW,zh_CN}.json.

One table, one row per key: (key, English, Russian, Traditional Chinese, Simplified Chinese).
Placeholders such as %d and %s stay as they are in every language.
Run it after editing the table; `check` verifies that the four files share one key set.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LANG = os.path.join(HERE, "..", "..", "resources", "skin", "lang")

T = []


def add(key, en, ru, tw, cn):
    T.append((key, en, ru, tw, cn))


def same(key, text):
    add(key, text, text, text, text)


# --------------------------------------------------------------- application, menus, windows
add("app_title", "ZORVEK Z8 PRO", "ZORVEK Z8 PRO", "ZORVEK Z8 PRO", "ZORVEK Z8 PRO")
add("exit", "Exit", "Выход", "結束", "退出")
add("about_menu", "About", "О программе", "關於", "关于")
add("setwnd_menu", "Settings", "Настройки", "設定", "设置")
add("software_rev_text", "Software version: ", "Версия программы: ", "軟體版本：", "软件版本：")
add("homepage_text", "Home page", "Домашняя страница", "官方網站", "官方网站")
add("minbtn_tip", "Minimise", "Свернуть", "最小化", "最小化")
add("maxbtn_tip", "Maximise", "Развернуть", "最大化", "最大化")
add("restorebtn_tip", "Restore", "Восстановить", "還原", "还原")
add("closebtn_tip", "Close", "Закрыть", "關閉", "关闭")
add("skinbtn_tip", "Change skin", "Сменить оформление", "更換外觀", "更换皮肤")
add("setbtn_tip", "Settings and updates", "Настройки и обновления", "設定與更新", "设置与更新")
add("confirm_text", "OK", "ОК", "確定", "确定")
add("cancel_text", "Cancel", "Отмена", "取消", "取消")
add("message_title_text", "Notice", "Сообщение", "提示", "提示")
add("nodevice_text", "No device connected. Plug in a ZORVEK Z8 PRO device to configure it.",
    "Устройства не подключены. Подключите устройство ZORVEK Z8 PRO, чтобы настроить его.",
    "尚未連接裝置。請插入 ZORVEK Z8 PRO 裝置以進行設定。",
    "未连接设备。请插入 ZORVEK Z8 PRO 设备以进行设置。")
add("nodevice_ok_text", "Hide window", "Скрыть окно", "隱藏視窗", "隐藏窗口")
add("control_light_on_text", "Lighting controlled here", "Подсветкой управляет программа", "由本程式控制燈光", "由本程序控制灯光")
add("控制灯光", "Lighting controlled here", "Подсветкой управляет программа", "由本程式控制燈光", "由本程序控制灯光")
add("不控制灯光", "Lighting released", "Управление подсветкой отпущено", "已釋放燈光控制", "已释放灯光控制")
add("control_light_off_text", "Lighting released", "Управление подсветкой отпущено", "已釋放燈光控制", "已释放灯光控制")

# --------------------------------------------------------------- skin window
add("skin_title_text", "Skin", "Оформление", "外觀", "皮肤")
add("skin_image_text", "Pictures", "Картинки", "圖片", "图片")
add("skin_color_text", "Colours", "Цвета", "顏色", "颜色")
add("skin_reset_text", "Default", "По умолчанию", "預設", "默认")
add("skin_custom_text", "Own picture…", "Своя картинка…", "自訂圖片…", "自定义图片…")
add("skin_image_tip",
    "Use this picture",
    "Выбрать эту картинку",
    "使用這張圖片",
    "使用这张图片")
add("skin_color_tip",
    "Use this colour",
    "Выбрать этот цвет",
    "使用這個顏色",
    "使用这个颜色")
add("skin_picture_bad_text",
    "This picture cannot be used. Choose a PNG picture of at most 16 MB and 8192 × 8192 pixels.",
    "Эту картинку нельзя использовать. Выберите картинку PNG не больше 16 МБ и 8192 × 8192 точек.",
    "無法使用這張圖片。請選擇不超過 16 MB 及 8192 × 8192 像素的 PNG 圖片。",
    "无法使用这张图片。请选择不超过 16 MB 和 8192 × 8192 像素的 PNG 图片。")
add("skin_store_failed_text",
    "The background could not be saved in the data folder. It is kept until the program ends.",
    "Не удалось сохранить фон в папке данных. Он останется до выхода из программы.",
    "無法將背景儲存到資料資料夾。它會保留到程式結束。",
    "无法将背景保存到数据文件夹。它会保留到程序结束。")

# --------------------------------------------------------------- settings and update window
add("setting_title_text", "Settings", "Настройки", "設定", "设置")
add("language_text", "Language", "Язык", "語言", "语言")
add("update_title_text", "Updates", "Обновления", "更新", "更新")
add("update_fw_and_ap_text", "Update selected", "Обновить выбранное", "更新所選項目", "更新所选项目")
add("update_OK_text", "Start update", "Начать обновление", "開始更新", "开始更新")
add("update_later_text", "Later", "Позже", "稍後", "稍后")
add("update_name_text", "Item", "Компонент", "項目", "项目")
add("update_old_text", "Installed", "Установлено", "目前版本", "当前版本")
add("update_new_text", "Available", "Доступно", "最新版本", "最新版本")
add("update_state_text", "Status", "Состояние", "狀態", "状态")
add("GetUpdateInfoText", "Checking for updates…", "Поиск обновлений…", "正在檢查更新…", "正在检查更新…")
add("HaveUpdateInfoText", "Updates are available. Tick the items to update.",
    "Доступны обновления. Отметьте компоненты для обновления.",
    "有可用的更新，請勾選要更新的項目。", "有可用的更新，请勾选要更新的项目。")
add("NoUpdateInfoText", "The update server cannot be reached. Check the network connection.",
    "Сервер обновлений недоступен. Проверьте подключение к сети.",
    "無法連線到更新伺服器，請檢查網路連線。", "无法连接到更新服务器，请检查网络连接。")
add("ISUpdateINGText", "Updating… Do not unplug the device or close the program.",
    "Идёт обновление… Не отключайте устройство и не закрывайте программу.",
    "正在更新…請勿拔除裝置或關閉程式。", "正在更新…请勿拔出设备或关闭程序。")
add("UpdateIsLastText", "Everything is up to date. Last check: ", "Всё обновлено. Последняя проверка: ",
    "已是最新版本。上次檢查：", "已是最新版本。上次检查：")
add("LessUpdateText", "Checking", "Проверка", "檢查中", "检查中")
add("NeedUpdateText", "Update available", "Есть обновление", "有新版本", "有新版本")
add("DownloadWaitText", "Waiting", "Ожидание", "等待下載", "等待下载")
add("DownloadIngText", "Downloading", "Загрузка", "下載中", "下载中")
add("DownloadOkText", "Downloaded", "Загружено", "下載完成", "下载完成")
add("UpdateIngText", "Installing", "Установка", "安裝中", "安装中")
add("UpdateOkText", "Up to date", "Актуально", "已是最新", "已是最新")
add("UpdateFailText", "Update failed", "Ошибка обновления", "更新失敗", "更新失败")
add("update_confirm_text",
    "The ticked items are downloaded now. Each file is checked against the vendor's signature before it is used.",
    "Отмеченные компоненты будут загружены. Каждый файл проверяется по подписи производителя перед использованием.",
    "現在下載勾選的項目。每個檔案在使用前都會以廠商的簽章驗證。",
    "现在下载勾选的项目。每个文件在使用前都会用厂商的签名验证。")
add("update_install_confirm_text",
    "The firmware updater was downloaded and verified. Start it now? Do not unplug the device while it runs.",
    "Программа обновления прошивки загружена и проверена. Запустить её? Не отключайте устройство во время обновления.",
    "韌體更新程式已下載並驗證。現在啟動嗎？執行期間請勿拔除裝置。",
    "固件更新程序已下载并验证。现在启动吗？运行期间请勿拔出设备。")
add("update_failed_text", "Update failed!", "Ошибка обновления!", "更新失敗！", "更新失败！")
add("setwnd_close_confirm_text",
    "Updates are still being checked, downloaded or installed. Close the window and cancel the transfers?",
    "Обновления ещё проверяются, загружаются или устанавливаются. Закрыть окно и прервать загрузки?",
    "仍在檢查、下載或安裝更新。要關閉視窗並取消傳輸嗎？",
    "仍在检查、下载或安装更新。要关闭窗口并取消传输吗？")

# --------------------------------------------------------------- messages
add("message_text_2", "This macro is assigned to a key of the current profile. Delete it anyway? The key gets its default function back.",
    "Этот макрос назначен клавише текущего профиля. Всё равно удалить? Клавиша получит стандартную функцию.",
    "此巨集已指派給目前設定檔的按鍵。仍要刪除嗎？該按鍵將恢復預設功能。",
    "此宏已分配给当前配置文件的按键。仍要删除吗？该按键将恢复默认功能。")
add("message_text_4", "Delete the selected macro?", "Удалить выбранный макрос?", "要刪除所選的巨集嗎？", "要删除所选的宏吗？")
add("message_text_5", "This name is already in use. Please choose another name.",
    "Это имя уже используется. Выберите другое имя.", "此名稱已被使用，請輸入其他名稱。", "此名称已被使用，请输入其他名称。")
add("message_text_7", "The macros could not be written to the device. The key settings were applied without them.",
    "Не удалось записать макросы в устройство. Настройки клавиш применены без них.",
    "無法將巨集寫入裝置，按鍵設定已在不含巨集的情況下套用。", "无法将宏写入设备，按键设置已在不含宏的情况下应用。")
add("message_text_16", "The macros are too long for the device's memory. Remove at least %d action(s) and try again.",
    "Макросы не помещаются в память устройства. Сколько действий нужно удалить: не менее %d.",
    "巨集超出裝置記憶體容量，請至少刪除 %d 個動作後再試一次。", "宏超出设备内存容量，请至少删除 %d 个动作后再试一次。")
add("message_text_22", "Reset the selected profile to its factory settings? Your changes to it will be lost.",
    "Сбросить выбранный профиль к заводским настройкам? Ваши изменения будут потеряны.",
    "要將所選設定檔重設為原廠設定嗎？您的變更將會遺失。", "要将所选配置文件重置为出厂设置吗？您的更改将会丢失。")
add("message_text_25", "The name must not be empty.", "Имя не может быть пустым.", "名稱不可為空白。", "名称不能为空。")
add("message_text_26", "Copy the selected profile?", "Скопировать выбранный профиль?", "要複製所選的設定檔嗎？", "要复制所选的配置文件吗？")
add("message_text_27", "Add a new profile?", "Добавить новый профиль?", "要新增設定檔嗎？", "要新建配置文件吗？")
add("message_text_29", "Delete the selected profile?", "Удалить выбранный профиль?", "要刪除所選的設定檔嗎？", "要删除所选的配置文件吗？")
add("message_text_30", "The limit of 50 entries has been reached. Delete one before adding another.",
    "Достигнут предел в 50 записей. Удалите одну, прежде чем добавить новую.",
    "已達 50 個項目的上限，請先刪除一個再新增。", "已达 50 个项目的上限，请先删除一个再添加。")
add("message_text_31", "The delay must be at least 10 ms; it has been set to 10 ms.",
    "Задержка должна быть не меньше 10 мс; установлено 10 мс.",
    "延遲時間至少為 10 毫秒，已設為 10 毫秒。", "延迟时间至少为 10 毫秒，已设为 10 毫秒。")
# Data files: refusals and repairs of profile and macro lists (%s: the file or name).
add("data_no_entry_text", "There is no such entry.", "Такой записи нет.", "沒有此項目。", "没有此项目。")
add("data_last_profile_text", "The last profile cannot be deleted.", "Последний профиль нельзя удалить.", "無法刪除最後一個設定檔。", "无法删除最后一个配置文件。")
add("data_bad_file_text", "The file is missing or is not of the expected kind. Nothing has been changed.", "Файл отсутствует или имеет не тот вид. Ничего не изменено.", "檔案不存在或格式不符，未做任何變更。", "文件不存在或格式不符，未做任何更改。")
add("data_bad_id_text", "The entry's identifier is not a plain file name, so its file is not used.", "Идентификатор записи не является простым именем файла, поэтому её файл не используется.", "此項目的識別碼不是單純的檔案名稱，因此不使用其檔案。", "此项目的标识符不是单纯的文件名，因此不使用其文件。")
add("data_write_failed_text", "A file could not be written (is the disk full?). Nothing has been changed.", "Не удалось записать файл (диск заполнен?). Ничего не изменено.", "無法寫入檔案（磁碟已滿？），未做任何變更。", "无法写入文件（磁盘已满？），未做任何更改。")
add("data_unreadable_text", "A file cannot be read (check its permissions). It has been left as it is; nothing has been written over it.", "Файл не читается (проверьте права доступа). Он оставлен как есть, поверх него ничего не записано.", "無法讀取檔案（請檢查其權限）。檔案保持原狀，未被覆寫。", "无法读取文件（请检查其权限）。文件保持原状，未被覆盖。")
add("data_not_regular_text", "A folder or other item stands where a file belongs. It has been left as it is.", "На месте файла находится папка или другой объект. Он оставлен как есть.", "檔案的位置上是資料夾或其他項目，已保持原狀。", "文件的位置上是文件夹或其他项目，已保持原状。")
add("data_too_large_text", "The file is, or would be, larger than the program can read back (16 MiB). Nothing has been written.", "Файл больше, чем программа может прочитать (16 МиБ), или стал бы таким. Ничего не записано.", "檔案已超過或將超過本程式可讀取的大小（16 MiB），未寫入任何內容。", "文件已超过或将超过本程序可读取的大小（16 MiB），未写入任何内容。")
add("data_name_too_long_text", "The name is too long: at most 64 characters.", "Имя слишком длинное: не более 64 символов.", "名稱過長：最多 64 個字元。", "名称过长：最多 64 个字符。")
add("data_list_repaired_text", "The list could not be read as it was and has been rebuilt from the files found. The old list is kept as:\n%s", "Список не удалось прочитать, он восстановлен по найденным файлам. Старый список сохранён как:\n%s", "無法讀取原清單，已依找到的檔案重建。舊清單保存為：\n%s", "无法读取原列表，已根据找到的文件重建。旧列表保存为：\n%s")
add("data_list_damaged_text", "%s cannot be read as a list. The files found are shown; the next change rebuilds the list.", "%s не читается как список. Показаны найденные файлы; следующее изменение восстановит список.", "%s 無法作為清單讀取。顯示的是找到的檔案，下次變更時將重建清單。", "%s 无法作为列表读取。显示的是找到的文件，下次更改时将重建列表。")
add("data_duplicate_id_text", "The entry “%s” shared its file with another entry; it now has a copy of its own.", "Запись «%s» использовала один файл с другой записью; теперь у неё своя копия.", "項目「%s」曾與其他項目共用檔案，現在已有自己的副本。", "项目“%s”曾与其他项目共用文件，现在已有自己的副本。")
add("data_refused_id_text", "An entry was left out: its identifier “%s” is not a plain file name.", "Запись пропущена: её идентификатор «%s» не является простым именем файла.", "已略過一個項目：其識別碼「%s」不是單純的檔案名稱。", "已跳过一个项目：其标识符“%s”不是单纯的文件名。")

# --------------------------------------------------------------- device strip and power
add("kb_device_name_text", "Keyboard", "Клавиатура", "鍵盤", "键盘")
add("ms_device_name_text", "Mouse", "Мышь", "滑鼠", "鼠标")
add("hard_mp_device_name_text", "Mouse pad (hard)", "Коврик для мыши (жёсткий)", "滑鼠墊（硬質）", "鼠标垫（硬质）")
add("soft_mp_device_name_text", "Mouse pad (cloth)", "Коврик для мыши (тканевый)", "滑鼠墊（布質）", "鼠标垫（布面）")
add("hd_device_name_text", "Headset", "Гарнитура", "耳機", "耳机")
add("hub_device_name_text", "USB hub", "USB-концентратор", "USB 集線器", "USB 集线器")
add("unknow_device_name_text", "Unknown device", "Неизвестное устройство", "未知裝置", "未知设备")
add("device_prev_tip", "Previous device", "Предыдущее устройство", "上一個裝置", "上一个设备")
add("device_next_tip", "Next device", "Следующее устройство", "下一個裝置", "下一个设备")
add("synchro_device_tip", "Synchronise lighting with the other devices", "Синхронизировать подсветку с другими устройствами",
    "與其他裝置同步燈光", "与其他设备同步灯光")
add("Phone_type_iphone", "iPhone on the pad", "iPhone на коврике", "iPhone 充電中", "iPhone 充电中")
add("Phone_type_samsung", "Samsung phone on the pad", "Телефон Samsung на коврике", "Samsung 手機充電中", "三星手机充电中")
add("Phone_type_other", "Phone on the pad", "Телефон на коврике", "手機充電中", "手机充电中")
add("Phone_type_no_device", "No phone on the pad", "На коврике нет телефона", "未放置手機", "未放置手机")
add("battery_text", "Battery", "Батарея", "電量", "电量")
add("wireless_text", "Wireless", "Беспроводное подключение", "無線連線", "无线连接")

# --------------------------------------------------------------- page tabs
add("deng_Op_text", "Lighting", "Подсветка", "燈光", "灯光")
add("key_Op_text", "Keys", "Клавиши", "按鍵", "按键")
add("macro_Op_text", "Macros", "Макросы", "巨集", "宏")
add("system_Op_text", "System", "Система", "系統", "系统")
add("cursor_Op_text", "Pointer", "Указатель", "指標", "指针")
add("6533_voice_Op_text", "Sound", "Звук", "音效", "音效")
add("magic_Op_text", "Voice changer", "Изменение голоса", "變聲", "变声")
add("Virtual71_Op_text", "Virtual 7.1", "Виртуальный 7.1", "虛擬 7.1", "虚拟 7.1")
add("shoot_Op_text", "Recoil", "Отдача", "壓槍", "压枪")

# --------------------------------------------------------------- profiles
add("profile_text", "Profile", "Профиль", "設定檔", "配置文件")
add("device_add_tip", "New profile", "Новый профиль", "新增設定檔", "新建配置文件")
add("device_sub_tip", "Delete profile", "Удалить профиль", "刪除設定檔", "删除配置文件")
add("device_copy_tip", "Copy profile", "Копировать профиль", "複製設定檔", "复制配置文件")
add("device_import_tip", "Import profile", "Импорт профиля", "匯入設定檔", "导入配置文件")
add("device_export_tip", "Export profile", "Экспорт профиля", "匯出設定檔", "导出配置文件")
add("device_reset_tip", "Reset profile", "Сбросить профиль", "重設設定檔", "重置配置文件")
add("device_rename_tip", "Rename profile", "Переименовать профиль", "重新命名設定檔", "重命名配置文件")
add("default_btn_text", "Defaults", "По умолчанию", "恢復預設", "恢复默认")
add("save_text", "Save", "Сохранить", "儲存", "保存")
add("apply_text", "Apply", "Применить", "套用", "应用")

# --------------------------------------------------------------- lighting panel
add("light_mode_text", "Effect", "Эффект", "燈效", "灯效")
add("light_brightness_text", "Brightness", "Яркость", "亮度", "亮度")
add("light_speed_text", "Speed", "Скорость", "速度", "速度")
add("light_direction_text", "Direction", "Направление", "方向", "方向")
add("light_color_text", "Colour", "Цвет", "顏色", "颜色")
add("light_multicolor_text", "Multicolour", "Многоцветный", "多彩", "多彩")
add("light_same_mode_text", "Same effect on all devices", "Один эффект на всех устройствах", "所有裝置相同燈效", "所有设备相同灯效")
add("light_set_clockwise_text", "Clockwise", "По часовой стрелке", "順時針", "顺时针")
add("light_set_anticlockwise_text", "Anticlockwise", "Против часовой стрелки", "逆時針", "逆时针")
add("light_set_left_to_right_text", "Left to right", "Слева направо", "由左至右", "从左到右")
add("light_set_right_to_left_text", "Right to left", "Справа налево", "由右至左", "从右到左")
add("light_set_up_to_down_text", "Top to bottom", "Сверху вниз", "由上至下", "从上到下")
add("light_set_down_to_up_text", "Bottom to top", "Снизу вверх", "由下至上", "从下到上")
add("light_set_inside_to_outside_text", "Centre outwards", "От центра к краям", "由內向外", "由内向外")
add("light_set_outside_to_inside_text", "Edges inwards", "От краёв к центру", "由外向內", "由外向内")
add("light_custom_text", "Custom colours", "Свои цвета", "自訂顏色", "自定义颜色")
add("light_audio_text", "Music", "Музыка", "音樂", "音乐")
add("music_setting_text", "Music settings", "Настройки музыки", "音樂設定", "音乐设置")
add("color_bright_text", "Light colour", "Цвет подсветки", "亮燈顏色", "亮灯颜色")
add("color_off_text", "Off colour", "Цвет в покое", "熄燈顏色", "熄灯颜色")

# --------------------------------------------------------------- keyboard and mouse settings
add("Repeat_Delay_Time", "Repeat delay", "Задержка повтора", "重複延遲", "重复延迟")
add("Repeat_input_text", "Hold a key here to try the repeat rate", "Удерживайте клавишу здесь, чтобы проверить скорость повтора",
    "在此按住按鍵以測試重複速度", "在此按住按键以测试重复速度")
add("repeat_rate_text", "Repeat rate", "Скорость повтора", "重複速度", "重复速度")
add("polling_rate_text", "Report rate", "Частота опроса", "回報率", "回报率")
add("win_lock_text", "Lock Windows key", "Блокировать клавишу Windows", "鎖定 Windows 鍵", "锁定 Windows 键")
add("wasd_swap_text", "Swap WASD and arrows", "Поменять WASD и стрелки", "WASD 與方向鍵互換", "WASD 与方向键互换")
add("key6_text", "6-key rollover", "Одновременно 6 клавиш", "六鍵無衝突", "六键无冲突")
add("dpi_text", "DPI", "DPI", "DPI", "DPI")
add("dpi_stage_text", "Stage %d", "Уровень %d", "第 %d 段", "第 %d 档")
add("pointer_speed_text", "Pointer speed", "Скорость указателя", "指標速度", "指针速度")
add("pointer_precision_text", "Enhance pointer precision", "Повышенная точность указателя", "增強指標準確性", "提高指针精确度")
add("scroll_speed_text", "Scroll speed", "Скорость прокрутки", "捲動速度", "滚动速度")
add("scroll_page_text", "Scroll one page at a time", "Прокручивать на страницу", "一次捲動一個畫面", "一次滚动一个屏幕")
add("double_click_text", "Double-click speed", "Скорость двойного щелчка", "連按兩下速度", "双击速度")
add("keyboard_view_keys_text", "Keyboard", "Клавиатура", "鍵盤", "键盘")
add("keyboard_view_effect_text", "Effect settings", "Настройки эффекта", "燈效設定", "灯效设置")
add("keyboard_custom_hint", "Drag over keys to choose them", "Обведите клавиши, чтобы выбрать их",
    "拖曳框選按鍵", "拖动框选按键")
add("keyboard_custom_bright_tip", "The chosen keys take this colour", "Выбранные клавиши получат этот цвет",
    "選取的按鍵使用此顏色", "选中的按键使用此颜色")
add("keyboard_custom_off_tip", "The other keys take this colour", "Остальные клавиши получат этот цвет",
    "其他按鍵使用此顏色", "其他按键使用此颜色")
add("key_layer_text", "Key layer", "Слой клавиш", "按鍵層", "按键层")
add("key_layer_1_text", "Standard", "Основной", "標準", "标准")
add("key_layer_2_text", "With Fn", "С Fn", "Fn 層", "Fn 层")
add("windowdeviceset_0_text", "System keyboard settings", "Системные настройки клавиатуры", "系統鍵盤設定", "系统键盘设置")
add("windowdeviceset_1_text", "System mouse settings", "Системные настройки мыши", "系統滑鼠設定", "系统鼠标设置")

# --------------------------------------------------------------- key assignment
add("com_key_nothing", "None", "Нет", "無", "无")
add("close_text", "Disabled", "Отключено", "停用", "禁用")
add("关闭", "Disabled", "Отключено", "停用", "禁用")
add("win_key_text", "Windows key", "Клавиша Windows", "Windows 鍵", "Windows 键")
add("show_window", "Show main window", "Показать главное окно", "顯示主視窗", "显示主窗口")
add("mouse_key_left", "Left button", "Левая кнопка", "左鍵", "左键")
add("mouse_key_middle", "Middle button", "Средняя кнопка", "中鍵", "中键")
add("mouse_key_right", "Right button", "Правая кнопка", "右鍵", "右键")
add("mouse_key_forward", "Forward", "Вперёд", "前進鍵", "前进键")
add("mouse_key_back", "Back", "Назад", "後退鍵", "后退键")
add("mouse_key_fire_key", "Rapid fire", "Автоогонь", "連發", "连发")
add("mouse_key_shortcut_key", "Key combination", "Сочетание клавиш", "組合鍵", "组合键")
add("mouse_key_smart_key", "Smart key", "Умная клавиша", "智慧鍵", "智能键")
add("mouse_key_DPI_loop", "DPI cycle", "Переключение DPI по кругу", "DPI 循環", "DPI 循环")
add("mouse_key_DPI_add", "DPI up", "DPI выше", "DPI 增加", "DPI 增加")
add("mouse_key_DPI_sub", "DPI down", "DPI ниже", "DPI 減少", "DPI 减少")
add("mouse_key_DPI_shift", "DPI shift (hold)", "Смена DPI (удерживать)", "DPI 切換（按住）", "DPI 切换（按住）")
add("media_text", "Media player", "Медиаплеер", "媒體播放器", "媒体播放器")
add("media_play", "Play / pause", "Воспроизведение / пауза", "播放／暫停", "播放/暂停")
add("media_stop", "Stop", "Стоп", "停止", "停止")
add("media_prev", "Previous track", "Предыдущий трек", "上一首", "上一首")
add("media_next", "Next track", "Следующий трек", "下一首", "下一首")
add("media_vol_sub", "Volume down", "Тише", "音量減", "音量减")
add("media_vol_add", "Volume up", "Громче", "音量加", "音量加")
add("media_mute", "Mute", "Без звука", "靜音", "静音")
add("web_text", "Browser home", "Домашняя страница браузера", "瀏覽器首頁", "浏览器主页")
add("web_refresh", "Refresh", "Обновить страницу", "重新整理", "刷新")
add("wed_stop", "Stop loading", "Остановить загрузку", "停止載入", "停止加载")
add("wed_back", "Browser back", "Назад в браузере", "上一頁", "后退")
add("wed_forward", "Browser forward", "Вперёд в браузере", "下一頁", "前进")
add("wed_favorite", "Favourites", "Избранное", "我的最愛", "收藏夹")
add("web_search", "Search", "Поиск", "搜尋", "搜索")
add("media_mypc", "This computer", "Этот компьютер", "本機", "此电脑")
add("media_calc", "Calculator", "Калькулятор", "小算盤", "计算器")
add("media_mail", "Mail", "Почта", "郵件", "邮件")
add("system_power", "Power off", "Выключение", "關機", "关机")
add("system_sleep", "Sleep", "Сон", "睡眠", "睡眠")
add("system_wake_up", "Wake up", "Пробуждение", "喚醒", "唤醒")
add("custem_open", "Open (Ctrl+O)", "Открыть (Ctrl+O)", "開啟 (Ctrl+O)", "打开 (Ctrl+O)")
add("custem_new", "New (Ctrl+N)", "Создать (Ctrl+N)", "新增 (Ctrl+N)", "新建 (Ctrl+N)")
add("custem_undo", "Undo (Ctrl+Z)", "Отменить (Ctrl+Z)", "復原 (Ctrl+Z)", "撤销 (Ctrl+Z)")
add("custem_save", "Save (Ctrl+S)", "Сохранить (Ctrl+S)", "儲存 (Ctrl+S)", "保存 (Ctrl+S)")
add("custem_copy", "Copy (Ctrl+C)", "Копировать (Ctrl+C)", "複製 (Ctrl+C)", "复制 (Ctrl+C)")
add("custem_cut", "Cut (Ctrl+X)", "Вырезать (Ctrl+X)", "剪下 (Ctrl+X)", "剪切 (Ctrl+X)")
add("custem_paste", "Paste (Ctrl+V)", "Вставить (Ctrl+V)", "貼上 (Ctrl+V)", "粘贴 (Ctrl+V)")
add("custem_find", "Find (Ctrl+F)", "Найти (Ctrl+F)", "尋找 (Ctrl+F)", "查找 (Ctrl+F)")
add("custem_select_all", "Select all (Ctrl+A)", "Выделить всё (Ctrl+A)", "全選 (Ctrl+A)", "全选 (Ctrl+A)")
add("custem_narrow", "Zoom out (Ctrl+-)", "Уменьшить (Ctrl+-)", "縮小 (Ctrl+-)", "缩小 (Ctrl+-)")
add("custem_magnify", "Zoom in (Ctrl+=)", "Увеличить (Ctrl+=)", "放大 (Ctrl+=)", "放大 (Ctrl+=)")
for i in range(1, 5):
    add(f"gun_{i}_txt", f"Gun {i}", f"Оружие {i}", f"槍械 {i}", f"枪械 {i}")
add("key_fun_type_text", "Function", "Функция", "功能", "功能")
add("key_fun_mouse_text", "Mouse button", "Кнопка мыши", "滑鼠按鍵", "鼠标按键")
add("key_fun_swing_text", "Pointer move", "Движение указателя", "指標移動", "指针移动")
add("key_fun_wheel_text", "Wheel", "Колесо", "滾輪", "滚轮")
add("key_fun_dpi_text", "DPI", "DPI", "DPI", "DPI")
add("key_fun_fire_text", "Rapid fire", "Автоогонь", "連發", "连发")
add("key_fun_keyboard_text", "Keyboard key", "Клавиша", "鍵盤按鍵", "键盘按键")
add("key_fun_media_text", "Multimedia", "Мультимедиа", "多媒體", "多媒体")
add("key_fun_system_text", "System", "Система", "系統", "系统")
add("key_fun_macro_text", "Macro", "Макрос", "巨集", "宏")
add("key_fun_gun_text", "Recoil", "Отдача", "壓槍", "压枪")
add("key_fun_shortcut_text", "Shortcut", "Комбинация", "快捷鍵", "快捷键")
add("key_fun_off_text", "Disable key", "Отключить клавишу", "停用按鍵", "禁用按键")
add("keyset_keyboard_tip", "Click here and press a key", "Щёлкните здесь и нажмите клавишу", "點此後按下按鍵", "点此后按下按键")
add("key_count_text", "Count", "Количество", "次數", "次数")
add("key_delay_text", "Delay (ms)", "Задержка (мс)", "延遲（毫秒）", "延迟（毫秒）")
add("key_interval_text", "Interval (ms)", "Интервал (мс)", "間隔（毫秒）", "间隔（毫秒）")
add("key_speed_text", "Speed", "Скорость", "速度", "速度")
add("key_cycle_text", "Repeat", "Повторы", "循環次數", "循环次数")
add("key_step_delay_text", "Delay", "Задержка", "延遲", "延迟")
add("key_list_key_text", "Key", "Клавиша", "按鍵", "按键")
add("key_list_function_text", "Function", "Функция", "功能", "功能")
add("key_direction_text", "Direction", "Направление", "方向", "方向")
add("key_swing_dir_1", "First direction", "Первое направление", "第一方向", "第一方向")
add("key_swing_dir_2", "Second direction", "Второе направление", "第二方向", "第二方向")
add("key_wheel_up_text", "Up", "Вверх", "向上", "向上")
add("key_wheel_down_text", "Down", "Вниз", "向下", "向下")
add("key_modifier_text", "Together with", "Вместе с", "搭配", "搭配")
add("key_mod_none_text", "None", "Нет", "無", "无")
add("key_macro_mode_text", "Play mode", "Режим воспроизведения", "播放方式", "播放方式")
for i in range(1, 5):
    add(f"key_macro_mode_{i}", f"Play mode {i}", f"Режим {i}", f"播放方式 {i}", f"播放方式 {i}")
add("key_macro_repeat_text", "Repeat a number of times", "Повторить несколько раз", "重複指定次數", "重复指定次数")
add("key_default_text", "Default", "Сбросить", "預設", "默认")
add("key_default_tip", "Show the key's factory function (nothing is written until you apply or save)",
    "Показать заводскую функцию клавиши (ничего не записывается, пока вы не примените или не сохраните)",
    "顯示按鍵的原廠功能（套用或儲存前不會寫入）", "显示按键的出厂功能（应用或保存前不会写入）")
add("key_cancel_text", "Undo", "Отменить", "復原", "撤销")
add("key_cancel_tip", "Show the key's function as it is now", "Показать текущую функцию клавиши",
    "顯示按鍵目前的功能", "显示按键当前的功能")
add("key_save_text", "Save", "Сохранить", "儲存", "保存")
add("key_save_tip", "Keep the function in the profile (the device gets it when the profile is applied)",
    "Сохранить функцию в профиле (устройство получит её при применении профиля)",
    "將功能存入設定檔（套用設定檔時寫入裝置）", "将功能存入配置文件（应用配置文件时写入设备）")
add("key_apply_text", "Apply", "Применить", "套用", "应用")
add("key_apply_tip", "Write the function to the device now", "Записать функцию в устройство сейчас",
    "立即將功能寫入裝置", "立即将功能写入设备")

# --------------------------------------------------------------- macros and recoil
add("macro_list_text", "Macros", "Макросы", "巨集列表", "宏列表")
add("macro_record_text", "Record", "Запись", "開始錄製", "开始录制")
add("macro_stop_text", "Stop", "Стоп", "停止錄製", "停止录制")
add("macro_actions_text", "Actions", "Действия", "動作", "动作")
add("macro_delay_text", "Delay", "Задержка", "延遲", "延迟")
add("macro_record_time_text", "Record delays", "Записывать паузы", "錄製延遲", "录制延迟")
add("macro_constant_time_text", "Fixed delay", "Постоянная задержка", "固定延遲", "固定延迟")
add("macro_ignore_time_text", "No delay", "Без задержки", "忽略延遲", "忽略延迟")
add("macro_insert_before_text", "Insert before", "Вставить перед", "在前插入", "在前插入")
add("macro_insert_after_text", "Insert after", "Вставить после", "在後插入", "在后插入")
add("macro_edit_text", "Replace key", "Заменить клавишу", "替換按鍵", "替换按键")
add("macro_down_text", "press", "нажатие", "按下", "按下")
add("macro_up_text", "release", "отпускание", "放開", "松开")
add("macro_click_text", "click", "щелчок", "點擊", "单击")
add("mouse_move_to_left_text", "Move left", "Сдвиг влево", "向左移動", "向左移动")
add("mouse_move_to_right_text", "Move right", "Сдвиг вправо", "向右移動", "向右移动")
add("mouse_move_to_up_text", "Move up", "Сдвиг вверх", "向上移動", "向上移动")
add("mouse_move_to_down_text", "Move down", "Сдвиг вниз", "向下移動", "向下移动")
add("bullet_text", "Bullet", "Пуля", "子彈", "子弹")
add("bullet_x_text", "Horizontal", "По горизонтали", "水平", "水平")
add("bullet_y_text", "Vertical", "По вертикали", "垂直", "垂直")

# --------------------------------------------------------------- headset
add("eq_text", "Equaliser", "Эквалайзер", "等化器", "均衡器")
add("eq_custom_text", "Custom", "Свой", "自訂", "自定义")
add("mic_in_text", "Microphone", "Микрофон", "麥克風", "麦克风")
add("mic_monitor_text", "Microphone monitoring", "Прослушивание микрофона", "麥克風監聽", "麦克风监听")
add("surround_text", "Virtual 7.1 surround", "Виртуальный объёмный звук 7.1", "虛擬 7.1 環繞音效", "虚拟 7.1 环绕声")
add("magic_enable_text", "Voice changer on", "Изменение голоса включено", "啟用變聲", "启用变声")

EQ = [("Music", "Музыка", "音樂", "音乐"), ("FPS", "Шутеры", "射擊遊戲", "射击游戏"),
      ("Bass boost", "Усиление басов", "低音增強", "低音增强"), ("Treble boost", "Усиление высоких", "高音增強", "高音增强"),
      ("Flat", "Ровный", "平坦", "平坦"), ("Action", "Экшен", "動作", "动作"), ("Rock", "Рок", "搖滾", "摇滚"),
      ("Clarity", "Чёткость", "清晰", "清晰"), ("Electronic", "Электроника", "電子", "电子"),
      ("Vocal", "Голос", "人聲", "人声"), ("Cinema", "Кино", "電影", "电影"), ("Footsteps", "Шаги", "腳步聲", "脚步声"),
      ("Custom", "Свой", "自訂", "自定义")]
for i, (en, ru, tw, cn) in enumerate(EQ, 1):
    add(f"eq_type_{i}_text", en, ru, tw, cn)
VOICES = [("Deep voice", "Низкий голос", "低沉嗓音", "低沉嗓音"), ("High voice", "Высокий голос", "高亢嗓音", "高亢嗓音"),
          ("Child", "Детский", "童聲", "童声"), ("Robot", "Робот", "機器人", "机器人")]
for i, (en, ru, tw, cn) in enumerate(VOICES, 1):
    add(f"magic_voice_{i}_text", en, ru, tw, cn)
add("eq_save_text", "Save preset", "Сохранить набор", "儲存預設", "保存预设")
add("eq_delete_text", "Delete preset", "Удалить набор", "刪除預設", "删除预设")
add("eq_name_tip", "Preset name", "Название набора", "預設名稱", "预设名称")

# --------------------------------------------------------------- keyboard key names (key name table)
KEYS = [
    ("LCtrl", "Left Ctrl", "Левый Ctrl", "左 Ctrl", "左 Ctrl"),
    ("LShift", "Left Shift", "Левый Shift", "左 Shift", "左 Shift"),
    ("LAlt", "Left Alt", "Левый Alt", "左 Alt", "左 Alt"),
    ("LWin", "Left Win", "Левый Win", "左 Win", "左 Win"),
    ("RCtrl", "Right Ctrl", "Правый Ctrl", "右 Ctrl", "右 Ctrl"),
    ("RShift", "Right Shift", "Правый Shift", "右 Shift", "右 Shift"),
    ("RAlt", "Right Alt", "Правый Alt", "右 Alt", "右 Alt"),
    ("RWin", "Right Win", "Правый Win", "右 Win", "右 Win"),
]
KEYS += [(c, c, c, c, c) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
KEYS += [(c, c, c, c, c) for c in "1234567890"]
KEYS += [
    ("Enter", "Enter", "Enter", "Enter", "Enter"),
    ("Esc", "Esc", "Esc", "Esc", "Esc"),
    ("BackSpace", "Backspace", "Backspace", "Backspace", "Backspace"),
    ("Tab", "Tab", "Tab", "Tab", "Tab"),
    ("Space", "Space", "Пробел", "空白鍵", "空格"),
    ("-", "-", "-", "-", "-"), ("=", "=", "=", "=", "="), ("[", "[", "[", "[", "["), ("]", "]", "]", "]", "]"),
    ("xiegang", "\\", "\\", "\\", "\\"), (";", ";", ";", ";", ";"), ("'", "'", "'", "'", "'"),
    ("`", "`", "`", "`", "`"), ("<", ",", ",", ",", ","), (".", ".", ".", ".", "."), ("/", "/", "/", "/", "/"),
    ("Caplk", "Caps Lock", "Caps Lock", "Caps Lock", "Caps Lock"),
]
KEYS += [(f"F{i}", f"F{i}", f"F{i}", f"F{i}", f"F{i}") for i in range(1, 13)]
KEYS += [
    ("Print Scr", "Print Screen", "Print Screen", "Print Screen", "Print Screen"),
    ("Scroll Lock", "Scroll Lock", "Scroll Lock", "Scroll Lock", "Scroll Lock"),
    ("Pause", "Pause", "Pause", "Pause", "Pause"),
    ("Insert", "Insert", "Insert", "Insert", "Insert"),
    ("Home", "Home", "Home", "Home", "Home"),
    ("Page Up", "Page Up", "Page Up", "Page Up", "Page Up"),
    ("Delete", "Delete", "Delete", "Delete", "Delete"),
    ("End", "End", "End", "End", "End"),
    ("Page Down", "Page Down", "Page Down", "Page Down", "Page Down"),
    ("Right", "Right arrow", "Стрелка вправо", "右方向鍵", "右方向键"),
    ("Left", "Left arrow", "Стрелка влево", "左方向鍵", "左方向键"),
    ("Down", "Down arrow", "Стрелка вниз", "下方向鍵", "下方向键"),
    ("Up", "Up arrow", "Стрелка вверх", "上方向鍵", "上方向键"),
    ("Num Lock", "Num Lock", "Num Lock", "Num Lock", "Num Lock"),
    ("Num /", "Num /", "Num /", "Num /", "Num /"), ("Num *", "Num *", "Num *", "Num *", "Num *"),
    ("Num -", "Num -", "Num -", "Num -", "Num -"), ("Num +", "Num +", "Num +", "Num +", "Num +"),
    ("Num Enter", "Num Enter", "Num Enter", "Num Enter", "Num Enter"),
]
KEYS += [(f"Num {i}", f"Num {i}", f"Num {i}", f"Num {i}", f"Num {i}") for i in list(range(1, 10)) + [0]]
KEYS += [
    ("Decimal", "Num .", "Num .", "Num .", "Num ."),
    ("App", "Menu", "Меню", "選單鍵", "菜单键"),
    ("K45", "\\ (ISO)", "\\ (ISO)", "\\ (ISO)", "\\ (ISO)"),
    ("K56", "Ro (JIS)", "Ro (JIS)", "Ro (JIS)", "Ro (JIS)"),
    ("K14", "Yen (JIS)", "Иена (JIS)", "¥ (JIS)", "¥ (JIS)"),
    ("K107", "Num , (ABNT)", "Num , (ABNT)", "Num , (ABNT)", "Num , (ABNT)"),
    ("K131", "Muhenkan", "Muhenkan", "無變換", "无变换"),
    ("K132", "Henkan", "Henkan", "變換", "变换"),
    ("K133", "Kana", "Кана", "假名", "假名"),
    ("K150", "Hanja", "Ханча", "漢字", "汉字"),
    ("K151", "Han/Yeong", "Хан/Ён", "韓/英", "韩/英"),
    ("K42", "# (ISO)", "# (ISO)", "# (ISO)", "# (ISO)"),
    ("Launch App2", "Calculator", "Калькулятор", "小算盤", "计算器"),
    ("Browaer Home", "Browser home", "Домашняя страница", "瀏覽器首頁", "浏览器主页"),
    ("Media Play Pause", "Play / pause", "Воспроизведение / пауза", "播放／暫停", "播放/暂停"),
    ("Browser Search", "Search", "Поиск", "搜尋", "搜索"),
    ("Launch Mail", "Mail", "Почта", "郵件", "邮件"),
    ("Volume Up", "Volume up", "Громче", "音量加", "音量加"),
    ("Volume Mute", "Mute", "Без звука", "靜音", "静音"),
    ("Media Stop", "Stop", "Стоп", "停止", "停止"),
    ("Volume Down", "Volume down", "Тише", "音量減", "音量减"),
    ("Browser Favorites", "Favourites", "Избранное", "我的最愛", "收藏夹"),
    ("Browser ForWard", "Browser forward", "Вперёд в браузере", "下一頁", "前进"),
    ("Browser Back", "Browser back", "Назад в браузере", "上一頁", "后退"),
    ("Media Prev Track", "Previous track", "Предыдущий трек", "上一首", "上一首"),
    ("Media Next Track", "Next track", "Следующий трек", "下一首", "下一首"),
    ("Computer", "This computer", "Этот компьютер", "本機", "此电脑"),
    ("Browser Refresh", "Refresh", "Обновить страницу", "重新整理", "刷新"),
    ("Launch Media Select", "Media player", "Медиаплеер", "媒體播放器", "媒体播放器"),
    ("Power", "Power", "Питание", "電源", "电源"),
    ("Sleep", "Sleep", "Сон", "睡眠", "睡眠"),
    ("Wakeup", "Wake up", "Пробуждение", "喚醒", "唤醒"),
]
KEYS += [(f"M{i}", f"M{i}", f"M{i}", f"M{i}", f"M{i}") for i in range(1, 6)]
KEYS += [("FN", "Fn", "Fn", "Fn", "Fn"),
         ("GM", "Game mode", "Игровой режим", "遊戲模式", "游戏模式"),
         ("COLOR", "Lighting key", "Клавиша подсветки", "燈光鍵", "灯光键")]
for k, en, ru, tw, cn in KEYS:
    add("keyboard_key_" + k, en, ru, tw, cn)

# Extra keys added from other helpers' lists (lighting mode names, ...) live in lang_extra.py.
try:
    import lang_extra  # noqa: E402
    for row in lang_extra.ROWS:
        add(*row)
except ImportError:
    pass


def main():
    os.makedirs(LANG, exist_ok=True)
    seen = set()
    for key, *_ in T:
        if key in seen:
            raise SystemExit(f"duplicate key {key}")
        seen.add(key)
    for i, code in enumerate(("en", "ru", "zh_TW", "zh_CN")):
        doc = {row[0]: row[1 + i] for row in T}
        with open(os.path.join(LANG, code + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=2)
            f.write("\n")
    print(f"{len(T)} keys written to {os.path.normpath(LANG)}")


if __name__ == "__main__":
    import sys
    sys.path.insert(0, HERE)
    main()
