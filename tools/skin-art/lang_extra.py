"""Language rows for keys listed by other parts of the program
(resources/DefaultData/TEXT_KEYS.md: lighting mode names; music style names of AudioFile.json).
Rows: (key, English, Russian, Traditional Chinese, Simplified Chinese)."""

MODES = {
    "Custom effect": ("Свой эффект", "自訂燈效", "自定义灯效"),
    "Wave": ("Волна", "波浪", "波浪"),
    "Wave 2": ("Волна 2", "波浪 2", "波浪 2"),
    "Swirl": ("Вихрь", "漩渦", "漩涡"),
    "Spectrum": ("Спектр", "光譜", "光谱"),
    "Breathing (preset colours)": ("Дыхание (готовые цвета)", "呼吸（預設色）", "呼吸（预设色）"),
    "Steady": ("Постоянный", "恆亮", "常亮"),
    "Reactive": ("Реакция на нажатие", "觸發", "触发"),
    "Ripple": ("Рябь", "漣漪", "涟漪"),
    "Ripple 2": ("Рябь 2", "漣漪 2", "涟漪 2"),
    "Rain": ("Дождь", "雨滴", "雨滴"),
    "Colour cycle": ("Смена цветов", "色彩循環", "色彩循环"),
    "Row wave": ("Волна по рядам", "行波浪", "行波浪"),
    "Edge ripple": ("Рябь от краёв", "邊緣漣漪", "边缘涟漪"),
    "Pairs": ("Пары", "成對", "成对"),
    "Fast twinkle": ("Быстрое мерцание", "快速閃爍", "快速闪烁"),
    "Sides": ("Края", "兩側", "两侧"),
    "Fixed colour": ("Фиксированный цвет", "固定顏色", "固定颜色"),
    "Block wave": ("Волна блоками", "區塊波浪", "区块波浪"),
    "User effect": ("Пользовательский", "使用者燈效", "用户灯效"),
    "Custom colours": ("Свои цвета", "自訂顏色", "自定义颜色"),
    "Snake": ("Змейка", "貪食蛇", "贪吃蛇"),
    "Spread": ("Расхождение", "擴散", "扩散"),
    "Flash": ("Вспышки", "閃爍", "闪烁"),
    "Rain columns": ("Дождь по столбцам", "縱向雨滴", "纵向雨滴"),
    "Twinkle": ("Мерцание", "星光閃爍", "星光闪烁"),
    "Breathing": ("Дыхание", "呼吸", "呼吸"),
    "Flash (preset colours)": ("Вспышки (готовые цвета)", "閃爍（預設色）", "闪烁（预设色）"),
    "Off": ("Выключено", "關閉", "关闭"),
    "Music": ("Музыка", "音樂律動", "音乐律动"),
    "Game colour": ("Игровой цвет", "遊戲燈效", "游戏灯效"),
}

KB = ["Custom effect", "Wave", "Wave 2", "Swirl", "Spectrum", "Breathing (preset colours)", "Steady", "Reactive",
      "Ripple", "Ripple 2", "Rain", "Colour cycle", "Row wave", "Edge ripple", "Pairs", "Fast twinkle", "Sides",
      "Fixed colour", "Block wave", "User effect", "Custom colours", "Snake", "Spread", "Flash", "Rain columns",
      "Twinkle", "Breathing", "Flash (preset colours)", "Off", "Music", "Game colour"]
MS = ["Wave", "Spectrum", "Breathing", "Steady", "Flash", "Ripple", "Reactive", "Breathing (preset colours)",
      "Flash (preset colours)", "User effect", "Off", "Music"]
PAD = ["Wave", "Spectrum", "Breathing", "Steady", "Flash", "User effect", "Reactive", "Ripple", "Off"]

ROWS = []
for prefix, names in (("kb", KB), ("ms", MS), ("pad", PAD), ("hs", PAD)):
    for i, en in enumerate(names):
        ROWS.append((f"light_mode_{prefix}_{i}", en) + MODES[en])

ROWS += [
    ("Pop", "Pop", "Поп", "流行", "流行"),
    ("Rock", "Rock", "Рок", "搖滾", "摇滚"),
    ("Classic", "Classical", "Классика", "古典", "古典"),
    ("Electronic", "Electronic", "Электроника", "電子", "电子"),
]
