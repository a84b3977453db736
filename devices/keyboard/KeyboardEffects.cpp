/*
 * Renders one frame per call of each keyboard lighting effect into the caller's LED span, working
 * from a shared EffectState, the ReactiveBuffers' per-key intensities and, for music, a
 * MusicState. Key positions come from kKeyGrid, indexed column first and then row, and the spiral
 * and snake orders over it are built at compile time. Input-driven modes work in two halves:
 * ReactToKey or FeedSpectrum mark keys or mask cells, and the matching Step function lights them,
 * moves the masks, decays intensities and paints. InitEffect or ResetEffects sets the per-mode
 * state that later Step calls read, such as wheel offsets, seeded masks or the snake's direction.
 * StepMusic dispatches by audio mode and then clears the fed spectrum and levels, so each frame
 * draws only what was fed since the last one.
 */
#include "devices/keyboard/KeyboardEffects.h"

#include <algorithm>
#include <cstdlib>

namespace zorvek::keyboard {

namespace {

// Number of colour-wheel places the effects cycle through; wheel indices and per-key colours are
// taken modulo this, so they stay in 0..191.
constexpr int kWheelColours = 192;
// Middle of the 23 columns (0..22): distances from it run 0..11 on both sides.
constexpr int kCentreColumn = 11;
// Frames between two starts of the edge ripple.
constexpr int kEdgePeriod = 24;
// The rain of mode 24 walks a table of this many steps of 12 keys.
constexpr int kRainSteps = 52;
// One drop per even column: drop j falls in column 2j, so 12 drops cover columns 0, 2, ..., 22.
constexpr int kRainDrops = 12;
// Intensity a lit key of the column rain loses per frame: from 255 it goes dark after 51 frames.
constexpr int kRainFall = 5;

// Keys of the grid below 126 in a clockwise spiral from the top-left corner.
constexpr std::array<uint8_t, kLitKeys> MakeKeyOrder() {
    // Zero-initialised, so with fewer than kLitKeys grid keys the tail entries stay key 0.
    std::array<uint8_t, kLitKeys> order{};
    int n = 0;
    auto take = [&](int c, int r) {
        uint8_t key = kKeyGrid[c][r];
        // Cells holding kLitKeys or above are skipped, and n < kLitKeys stops writes past the
        // array.
        if (key < kLitKeys && n < kLitKeys)
            order[n++] = key;
    };
    // Each pass peels one ring: top row left to right, right column downward, bottom row right to
    // left, left column upward, then all four bounds shrink.
    int left = 0, right = kColumns - 1, top = 0, bottom = kRows - 1;
    while (left <= right && top <= bottom) {
        for (int c = left; c <= right; ++c)
            take(c, top);
        for (int r = top + 1; r <= bottom; ++r)
            take(right, r);
        // The guard stops a single remaining row from being walked twice, once as top and once as
        // bottom; the left < right guard does the same for a single column.
        if (top < bottom)
            for (int c = right - 1; c >= left; --c)
                take(c, bottom);
        if (left < right)
            for (int r = bottom - 1; r > top; --r)
                take(left, r);
        ++left, --right, ++top, --bottom;
    }
    return order;
}

// Keys of the grid below 126 row by row, forth and back.
constexpr std::array<uint8_t, kLitKeys> MakeSnakePath() {
    std::array<uint8_t, kLitKeys> path{};
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int i = 0; i < kColumns; ++i) {
            // Even rows run left to right and odd rows right to left, so consecutive path entries
            // are neighbours and the path turns at each edge. Example: row 1 starts at column
            // kColumns - 1.
            uint8_t key = kKeyGrid[r % 2 == 0 ? i : kColumns - 1 - i][r];
            if (key < kLitKeys && n < kLitKeys)
                path[n++] = key;
        }
    }
    return path;
}

// Both orders are computed at compile time into static storage, so the spans returned by KeyOrder
// and SnakePath stay valid for the program's life.
constexpr std::array<uint8_t, kLitKeys> kKeyOrder = MakeKeyOrder();
constexpr std::array<uint8_t, kLitKeys> kSnakePath = MakeSnakePath();

uint8_t Bright(const EffectInput& in) {
    return lighting::BrightnessOf(in.brightnessStep);
}

// Multiplies in int before dividing, so nothing overflows uint8_t. Dividing by 256 means full
// value at full brightness gives 254, and 200 at brightness 128 gives 100.
uint8_t Scale(uint8_t value, uint8_t bright) {
    return static_cast<uint8_t>(value * bright / 256);
}

// A xorshift step with shifts 13, 17 and 5. A zero state would stay zero forever, which is why the
// state starts nonzero and ResetEffects leaves it alone.
uint32_t Next(EffectState& s) {
    s.random ^= s.random << 13;
    s.random ^= s.random >> 17;
    s.random ^= s.random << 5;
    return s.random;
}

uint8_t RandomColour(EffectState& s) {
    return static_cast<uint8_t>(Next(s) % kWheelColours);
}

// Keys outside the caller's span are ignored, so a short LED span just loses its upper keys. Each
// LED carries its own brightness beside the colour.
void Paint(std::span<LedColour> leds, int key, Rgb colour, uint8_t brightness) {
    if (key < 0 || key >= static_cast<int>(leds.size()))
        return;
    leds[static_cast<std::size_t>(key)] = {colour.red, colour.green, colour.blue, brightness};
}

// No bounds check: callers keep column in 0..kColumns-1 and row in 0..kRows-1.
uint8_t KeyAt(int column, int row) {
    return kKeyGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

Rgb Wheel(int index) {
    // Taking the index modulo 192 lets callers pass sums such as position plus an offset without
    // wrapping them first.
    return lighting::ColourWheel()[static_cast<std::size_t>(index % kWheelColours)];
}

// A key's colour in effects with per-key colours: its wheel colour with
// multicolour, else the lighting colour.
Rgb KeyColour(const EffectState& s, const EffectInput& in, int key) {
    return in.multicolour ? Wheel(s.colour[static_cast<std::size_t>(key)]) : in.colour;
}

// Keys below 126 at their intensity.
void PaintIntensities(const EffectState& s, const ReactiveBuffers& r, const EffectInput& in,
                      std::span<LedColour> leds) {
    // The key's intensity scales the brightness step, so a key at intensity 0 is painted dark
    // rather than left untouched.
    uint8_t bright = Bright(in);
    for (int key = 0; key < kLitKeys; ++key)
        Paint(leds, key, KeyColour(s, in, key),
              Scale(r.intensity[static_cast<std::size_t>(key)], bright));
}

// The style argument goes to ReactiveBuffers::Decay; callers pass their mode number, so each mode
// can fade at its own rate.
void DecayAll(ReactiveBuffers& r, int style) {
    for (int key = 0; key < kLitKeys; ++key)
        r.Decay(key, style);
}

// Every key of column c (below 126) in one colour.
void PaintColumn(std::span<LedColour> leds, int c, Rgb colour, uint8_t brightness) {
    for (int r = 0; r < kRows; ++r) {
        uint8_t key = KeyAt(c, r);
        if (key < kLitKeys)
            Paint(leds, key, colour, brightness);
    }
}

// A wave over the columns; distance(c) is how far along the wave column c is.
template <typename Distance>
void WaveOverColumns(EffectState& s, const EffectInput& in, std::span<LedColour> leds,
                     Distance distance) {
    uint8_t bright = Bright(in);
    const auto& wave = lighting::WaveCurve();
    const int waveLength = static_cast<int>(wave.size());
    // In multicolour the position runs over the 192 wheel places and columns sit 7 places apart
    // along the distance; position 10 gives column 3 of StepWaveColumns wheel place 31.
    if (in.multicolour) {
        s.position = lighting::Step(in.forward, kWheelColours, s.position, 1);
        for (int c = 0; c < kColumns; ++c)
            PaintColumn(leds, c, Wheel(s.position + 7 * distance(c)), bright);
        return;
    }
    // Otherwise the position runs over the wave curve and each column reads the curve 7 entries
    // further on. The modulo keeps the index in range even when the position still holds a larger
    // value from the multicolour branch.
    s.position = lighting::Step(in.forward, static_cast<uint8_t>(waveLength), s.position, 1);
    for (int c = 0; c < kColumns; ++c) {
        std::size_t index = static_cast<std::size_t>((s.position + 7 * distance(c)) % waveLength);
        PaintColumn(leds, c, in.colour, Scale(wave[index], bright));
    }
}

// How far from the middle of the board cell (c, r) lies, in 12 rings (0..11).
int Ring(int c, int r) {
    // Across is 0..11 from the centre column. With 6 rows, row 0 gives down = |0-5|*2 = 10 and
    // rows 2 and 3 give 2. The larger wins, so rings are rectangles: cell (0,0) is ring 11 and
    // cell (11,2) is ring 2.
    int across = std::abs(c - kCentreColumn);
    int down = std::abs(2 * r - (kRows - 1)) * 2; // rows count double: keys are wider than tall
    return std::min(std::max(across, down), 11);
}

// True only when no bit of any of the four masks is set.
bool MasksEmpty(const EffectState& s) {
    for (const auto& mask : s.masks)
        for (uint8_t column : mask)
            if (column != 0)
                return false;
    return true;
}

// Marks a key's cell in the four masks.
void MarkCell(EffectState& s, int key) {
    Cell cell = CellOf(key);
    // CellOf gives a negative column for keys without a grid cell, and such presses are ignored.
    if (cell.column < 0)
        return;
    // The bit is set in all four masks so the next shifts carry it up, down, left and right at
    // once, which makes the ripple spread from the key.
    for (auto& mask : s.masks)
        mask[static_cast<std::size_t>(cell.column)] |= static_cast<uint8_t>(1u << cell.row);
}

// The key pairs of mode 14: a cell and its mirror across the middle column.
constexpr std::array<std::array<uint8_t, 2>, 16> kPairCells = {{
    {2, 0},
    {4, 1},
    {6, 2},
    {8, 3},
    {10, 4},
    {3, 5},
    {5, 1},
    {7, 3},
    {9, 0},
    {1, 2},
    {3, 4},
    {5, 3},
    {7, 1},
    {9, 5},
    {1, 1},
    {6, 4},
}};

// Band of column c when 25 bands spread over 23 columns.
int BandOf(int column) {
    // Scales columns 0..22 to band indexes: column 11 gives 275/23 = 11 and column 22 gives 550/23
    // = 23.
    return column * kBands / kColumns;
}

// How many of n steps a value of 0..kFullBand fills.
int Filled(int32_t value, int n) {
    // Example: value 1000 over 6 rows fills 3. Negative values fill 0, and values past 2000 fill
    // all n.
    return std::clamp(static_cast<int>(value) * n / kFullBand, 0, n);
}

Rgb Background(const MusicState& m) {
    return {m.audio.bkRed, m.audio.bkGreen, m.audio.bkBlue};
}

// The foreground colour at place (the wheel along the board with multicolour).
Rgb Foreground(const MusicState& m, int place) {
    // Priority: a style colour wins, then the audio record's multicolour flag (8 wheel places per
    // place, so column 22 is place 176), then the record's foreground.
    if (m.styled)
        return m.styleColour;
    if (m.audio.multiColor)
        return Wheel(place * 8);
    return {m.audio.fgRed, m.audio.fgGreen, m.audio.fgBlue};
}

// Every key below 126 in the background colour.
void PaintBackground(const MusicState& m, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = Bright(in);
    for (int key = 0; key < kLitKeys; ++key)
        Paint(leds, key, Background(m), bright);
}

// Column bars: each column's band fills rows from the bottom (fromTop: from
// the top); peaks (when given) mark the highest row each column reached.
void ColumnBars(MusicState& m, const EffectInput& in, std::span<LedColour> leds, bool fromTop,
                bool peaks) {
    PaintBackground(m, in, leds);
    uint8_t bright = Bright(in);
    for (int c = 0; c < kColumns; ++c) {
        int height = Filled(m.spectrum[static_cast<std::size_t>(BandOf(c))], kRows);
        uint8_t& peak = m.peaks[static_cast<std::size_t>(c)];
        // Peaks fall one row per frame and are pushed back up by a taller bar: peak 4 with height
        // 2 becomes 3. A peak of 1 drops to 0, and 0 draws no marker since i never equals -1.
        if (peaks)
            peak = static_cast<uint8_t>(std::max<int>(height, peak > 1 ? peak - 1 : 0));
        for (int i = 0; i < kRows; ++i) {
            int row = fromTop ? i : kRows - 1 - i;
            uint8_t key = KeyAt(c, row);
            if (key >= kLitKeys)
                continue;
            // Rows below the bar's height take the foreground. The row at peak - 1, when it lies
            // above the bar, gets the marker at 160/256 of the brightness.
            if (i < height)
                Paint(leds, key, Foreground(m, c), bright);
            else if (peaks && i == peak - 1)
                Paint(leds, key, Foreground(m, c), Scale(bright, 160));
        }
    }
}

// Row bars: row r is filled from the left as far as value(r) reaches.
template <typename Value>
void RowBars(const MusicState& m, const EffectInput& in, std::span<LedColour> leds, Value value) {
    PaintBackground(m, in, leds);
    uint8_t bright = Bright(in);
    for (int r = 0; r < kRows; ++r) {
        // value(r) is on the spectrum's 0..2000 scale, and a full value fills all 23 columns.
        int width = Filled(value(r), kColumns);
        for (int c = 0; c < width; ++c) {
            uint8_t key = KeyAt(c, r);
            if (key < kLitKeys)
                Paint(leds, key, Foreground(m, c), bright);
        }
    }
}

// Mean of the 25 bands, each clamped to 0..2000 first so one wild band cannot dominate; summed in
// 64 bits.
int32_t Loudness(const MusicState& m) {
    int64_t sum = 0;
    for (int32_t v : m.spectrum)
        sum += std::clamp<int32_t>(v, 0, kFullBand);
    return static_cast<int32_t>(sum / kBands);
}

} // namespace

std::span<const uint8_t> KeyOrder() {
    return kKeyOrder;
}

std::span<const uint8_t> SnakePath() {
    return kSnakePath;
}

// Linear search over the spiral order; returns the key itself when found.
int FindOrderedKey(int key) {
    for (uint8_t k : kKeyOrder)
        if (k == key)
            return key;
    return kEmptyCell;
}

// --------------------------------------------------------------- set-up

void ResetEffects(EffectState& s, ReactiveBuffers& r, MusicState& m) {
    // Leaves random and the music's beats count untouched, so the generator keeps its nonzero
    // state across resets.
    s.position = 0;
    s.colourIndex = 0;
    s.frame = 0;
    s.colour.fill(0);
    s.phase.fill(0);
    s.reactive.fill(0);
    s.spread.fill(0);
    ClearMasks(s);
    s.snake = 0;
    // A step of 1 starts the snake moving forward along its path from the first key.
    s.snakeStep = 1;
    r.Clear();
    ClearMusic(m);
}

// Cell (3,2) gets (3+2)*8 = 40, and its neighbours to the right and below get 48. The bottom-right
// cell (22,5) wraps to 216 - 192 = 24. Keys not found in the grid keep their previous phase.
void InitDiagonal(EffectState& s) {
    // 23 columns × 7 diagonals: each cell 8 wheel places after its left and
    // upper neighbour.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            uint8_t key = KeyAt(c, r);
            if (key < kLogicalKeys)
                s.phase[key] = static_cast<uint8_t>((c + r) * 8 % kWheelColours);
        }
    // The colours start equal to these phases; StepColourCycle then advances each one while
    // keeping the offsets.
    s.colour = s.phase;
}

// Fixed, spread-out phases per key: key 0 gets 11, key 1 gets 48, and key 6 gets 233 - 192 = 41.
// Colours start random.
void InitPhases(EffectState& s) {
    for (int key = 0; key < kLogicalKeys; ++key)
        s.phase[static_cast<std::size_t>(key)] =
            static_cast<uint8_t>((key * 37 + 11) % kWheelColours);
    for (uint8_t& c : s.colour)
        c = RandomColour(s);
}

// Seeds cell (column 1, row 0) in all four masks, so StepMasks has something to move.
void StartSides(EffectState& s) {
    for (auto& mask : s.masks)
        mask[1] |= 1;
}

void InitEffect(int mode, EffectState& s, ReactiveBuffers& r) {
    // Modes outside 11..25 keep their buffers and masks untouched.
    if (mode < 11 || mode > 25)
        return;
    // Every mode in range starts with dark intensities and empty masks before its own set-up.
    r.Clear();
    ClearMasks(s);
    switch (mode) {
    case 11:
    case 13:
    case 18:
        InitDiagonal(s);
        break;
    case 15:
    case 25:
        InitPhases(s);
        break;
    case 16:
        StartSides(s);
        break;
    case 21:
        s.snake = 0;
        s.snakeStep = 1;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- masks

void LightFromMasks(EffectState& s, ReactiveBuffers& r, bool multicolour) {
    // A cell lights when any of the four masks has its bit, so overlapping waves from several
    // presses just merge.
    for (int c = 0; c < kColumns; ++c) {
        uint8_t bits = 0;
        for (const auto& mask : s.masks)
            bits |= mask[static_cast<std::size_t>(c)];
        for (int row = 0; row < kRows; ++row) {
            uint8_t key = KeyAt(c, row);
            // Cells without a logical key are skipped. Lit cells are set to full intensity, and
            // decay does the fading afterwards.
            if (!(bits & (1u << row)) || key >= kLogicalKeys)
                continue;
            r.intensity[key] = 255;
            // One random draw per lit cell, so multicolour ripples recolour every key each time a
            // wave passes over it.
            if (multicolour)
                s.colour[key] = RandomColour(s);
        }
    }
}

void ShiftMasks(EffectState& s) {
    // With 6 rows this is 63, the six low bits.
    constexpr uint8_t kAllRows = (1u << kRows) - 1;
    for (int c = 0; c < kColumns; ++c) {
        auto at = static_cast<std::size_t>(c);
        // Up moves each bit to the next lower row number and drops row 0. Down moves it one row
        // higher, and the mask drops the bit leaving row kRows - 1.
        s.masks[kUp][at] = static_cast<uint8_t>(s.masks[kUp][at] >> 1);
        s.masks[kDown][at] = static_cast<uint8_t>((s.masks[kDown][at] << 1) & kAllRows);
    }
    auto& left = s.masks[kLeft];
    // Rotating left makes column c take column c+1. The old column 0 wraps to the end and is
    // cleared, so waves leave at the left edge instead of reappearing on the right.
    std::rotate(left.begin(), left.begin() + 1, left.end());
    left.back() = 0;
    auto& right = s.masks[kRight];
    // Reverse rotation makes column c take column c-1; clearing the front drops what wrapped in
    // from the last column.
    std::rotate(right.rbegin(), right.rbegin() + 1, right.rend());
    right.front() = 0;
}

void ClearMasks(EffectState& s) {
    for (auto& mask : s.masks)
        mask.fill(0);
}

// ------------------------------------------------------------ key presses

void StartRipple(EffectState& s, int key, int action) {
    // Only presses (action 1) mark the cell; releases do nothing.
    if (action == 1)
        MarkCell(s, key);
}

void StartReactive(EffectState& s, int key, int action) {
    // Rejects keys outside the logical range and actions other than press or release.
    if (key < 0 || key >= kLogicalKeys || (action != 1 && action != 2))
        return;
    // Press (1) holds the key at full intensity in StepReactive, and release (2) lets it decay.
    // Each press and each release picks a new random colour.
    s.reactive[static_cast<std::size_t>(key)] = static_cast<uint8_t>(action);
    s.colour[static_cast<std::size_t>(key)] = RandomColour(s);
}

void StartSpread(EffectState& s, ReactiveBuffers& r, int key, int action) {
    // Only presses of keys with a grid cell start a spread.
    if (action != 1 || CellOf(key).column < 0)
        return;
    auto at = static_cast<std::size_t>(key);
    // Front marker 1 makes StepReactive spread from this key next frame, and reactive 2 lets it
    // fade like a released key.
    s.spread[at] = 1;
    s.reactive[at] = 2;
    s.colour[at] = RandomColour(s);
    r.intensity[at] = 255;
}

// Keys pressed in any other mode are ignored here.
void ReactToKey(EffectState& s, ReactiveBuffers& r, int mode, int key, int action) {
    switch (mode) {
    case 22:
        StartSpread(s, r, key, action);
        break;
    case 8:
    case 9:
        StartRipple(s, key, action);
        break;
    case 7:
        StartReactive(s, key, action);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- effects

void StepWaveColumns(EffectState& s, const EffectInput& in, std::span<LedColour> leds) {
    // The distance is the column itself, so the wave runs across the board.
    WaveOverColumns(s, in, leds, [](int c) { return c; });
}

// From both sides to the middle (or the other way).
void StepWaveColumns2(EffectState& s, const EffectInput& in, std::span<LedColour> leds) {
    // Columns at equal distance from the centre share a colour, so the wave mirrors about column
    // 11.
    WaveOverColumns(s, in, leds, [](int c) { return std::abs(c - kCentreColumn); });
}

void StepWaveRows(EffectState& s, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = Bright(in);
    s.position = lighting::Step(in.forward, kWheelColours, s.position, 1);
    for (int r = 0; r < kRows; ++r) {
        // Rows sit 24 wheel places apart, so row 5 is 120 places from row 0.
        Rgb colour = Wheel(s.position + 24 * r);
        for (int c = 0; c < kColumns; ++c) {
            uint8_t key = KeyAt(c, r);
            if (key < kLitKeys)
                Paint(leds, key, colour, bright);
        }
    }
}

void StepWaveKeys(EffectState& s, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = Bright(in);
    const auto& wave = lighting::WaveCurve();
    const int waveLength = static_cast<int>(wave.size());
    // The position wraps over the wheel in multicolour and over the wave curve otherwise.
    int limit = in.multicolour ? kWheelColours : waveLength;
    s.position = lighting::Step(in.forward, static_cast<uint8_t>(limit), s.position, 1);
    for (std::size_t i = 0; i < kKeyOrder.size(); ++i) {
        // Each step along the spiral is 5 places further on. In multicolour, position 0 puts the
        // tenth spiral key (i = 9) at place 45.
        int place = (s.position + 5 * static_cast<int>(i)) % limit;
        if (in.multicolour)
            Paint(leds, kKeyOrder[i], Wheel(place), bright);
        else
            Paint(leds, kKeyOrder[i], in.colour,
                  Scale(wave[static_cast<std::size_t>(place)], bright));
    }
}

void StepReactive(EffectState& s, ReactiveBuffers& r, int mode, const EffectInput& in,
                  std::span<LedColour> leds) {
    if (mode == 22) {
        // Each front lights its dark neighbours, which become the next front.
        for (int key = 0; key < kLogicalKeys; ++key) {
            // Only current fronts spread.
            if (s.spread[static_cast<std::size_t>(key)] != 1)
                continue;
            Cell cell = CellOf(key);
            const int around[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (const auto& d : around) {
                int c = cell.column + d[0], row = cell.row + d[1];
                if (c < 0 || c >= kColumns || row < 0 || row >= kRows)
                    continue;
                uint8_t next = KeyAt(c, row);
                // Neighbours still glowing or already marked are skipped, so the front only moves
                // into dark keys and never turns back onto the trail it just lit.
                if (next >= kLogicalKeys || r.intensity[next] != 0 || s.spread[next] != 0)
                    continue;
                // Marked 2, not 1, so a neighbour with a higher index is not taken as a front
                // later in this same pass, which would carry the spread across the board in one
                // frame.
                s.spread[next] = 2;
                s.reactive[next] = 2;
                // The new key inherits the colour of the key it spread from, so a whole spread
                // shares its press's colour.
                s.colour[next] = s.colour[static_cast<std::size_t>(key)];
                r.intensity[next] = 255;
            }
        }
        // Old fronts retire, and this frame's new keys become the fronts for the next frame.
        for (uint8_t& front : s.spread)
            front = front == 2 ? 1 : 0;
    }
    for (int key = 0; key < kLogicalKeys; ++key) {
        auto at = static_cast<std::size_t>(key);
        // Held keys stay at full. Released or spread keys fade by the mode's decay and go idle at
        // 0, so a later press starts them afresh.
        if (s.reactive[at] == 1) {
            r.intensity[at] = 255;
        } else if (s.reactive[at] == 2) {
            r.Decay(key, mode);
            if (r.intensity[at] == 0)
                s.reactive[at] = 0;
        }
    }
    PaintIntensities(s, r, in, leds);
}

void StepRipple(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                std::span<LedColour> leds) {
    // Lighting before shifting shows a freshly marked cell at its own key for one frame before the
    // waves move away from it.
    LightFromMasks(s, r, in.multicolour);
    ShiftMasks(s);
    DecayAll(r, 8);
    // Every key's wheel index moves 7 places per frame, lit or not, so the ripples drift through
    // colours.
    for (uint8_t& c : s.colour)
        c = static_cast<uint8_t>((c + 7) % kWheelColours);
    PaintIntensities(s, r, in, leds);
}

// The ripple in the wheel's colours by column.
void StepRipple2(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                 std::span<LedColour> leds) {
    // No random colours here: the colour comes from the key's column, at 8 wheel places per
    // column.
    LightFromMasks(s, r, false);
    ShiftMasks(s);
    DecayAll(r, 9);
    uint8_t bright = Bright(in);
    for (int key = 0; key < kLitKeys; ++key) {
        Cell cell = CellOf(key);
        Rgb colour = in.multicolour ? Wheel(cell.column * 8) : in.colour;
        Paint(leds, key, colour, Scale(r.intensity[static_cast<std::size_t>(key)], bright));
    }
}

void StepRain(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
              std::span<LedColour> leds) {
    DecayAll(r, 10);
    // Six random keys per frame light at full with a random colour, and the same key may be drawn
    // twice.
    for (int drop = 0; drop < 6; ++drop) {
        auto key = static_cast<std::size_t>(Next(s) % kLitKeys);
        r.intensity[key] = 255;
        s.colour[key] = RandomColour(s);
    }
    PaintIntensities(s, r, in, leds);
}

void StepColourCycle(EffectState& s, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = Bright(in);
    for (int key = 0; key < kLitKeys; ++key) {
        uint8_t& c = s.colour[static_cast<std::size_t>(key)];
        // Each key advances from its own index, so the offsets set by InitDiagonal become a moving
        // diagonal rainbow.
        c = lighting::Step(in.forward, kWheelColours, c, 1);
        Paint(leds, key, Wheel(c), bright);
    }
}

// Waves from the left and right edges run inward.
void StepEdgeRipple(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                    std::span<LedColour> leds) {
    // Every 24th frame (frames 0, 24, 48, ...) a full column is started at each edge: the
    // right-moving mask at column 0 and the left-moving one at the last column. StepRipple then
    // moves and fades them.
    if (s.frame++ % kEdgePeriod == 0) {
        constexpr uint8_t kAllRows = (1u << kRows) - 1;
        s.masks[kRight][0] = kAllRows;
        s.masks[kLeft][kColumns - 1] = kAllRows;
    }
    StepRipple(s, r, in, leds);
}

void StepPairs(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds) {
    DecayAll(r, 14);
    // A pair fires every fourth frame, cycling through the 16 pairs in order. The uint8_t position
    // wraps at 256, a multiple of 16, so the cycle stays unbroken.
    if (s.frame++ % 4 == 0) {
        const auto& pair = kPairCells[s.position++ % kPairCells.size()];
        uint8_t colour = RandomColour(s);
        // The second column mirrors the first across the centre: entry {2, 0} lights columns 2 and
        // 20 of row 0, both in one random colour.
        for (int c : {int{pair[0]}, kColumns - 1 - pair[0]}) {
            uint8_t key = KeyAt(c, pair[1]);
            if (key >= kLitKeys)
                continue;
            r.intensity[key] = 255;
            s.colour[key] = colour;
        }
    }
    PaintIntensities(s, r, in, leds);
}

void StepTwinkle(EffectState& s, const EffectInput& in, int step, std::span<LedColour> leds) {
    uint8_t bright = Bright(in);
    const auto& breathing = lighting::BreathingCurve();
    for (int key = 0; key < kLitKeys; ++key) {
        auto at = static_cast<std::size_t>(key);
        // Each key's phase advances by step. On passing 192 it wraps and the key takes a new
        // random colour, so colours change at the start of a breath.
        int phase = s.phase[at] + step;
        if (phase >= kWheelColours) {
            phase -= kWheelColours;
            s.colour[at] = RandomColour(s);
        }
        s.phase[at] = static_cast<uint8_t>(phase);
        // Phase 0..191 maps onto curve entries 0..127, so phase 96 reads entry 64.
        uint8_t level = breathing[static_cast<std::size_t>(phase * 128 / kWheelColours)];
        Paint(leds, key, KeyColour(s, in, key), Scale(level, bright));
    }
}

void StepMasks(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds) {
    // When every wave has left the board, the seed is planted again, so the effect restarts
    // instead of going dark.
    if (MasksEmpty(s))
        StartSides(s);
    LightFromMasks(s, r, in.multicolour);
    ShiftMasks(s);
    DecayAll(r, 16);
    PaintIntensities(s, r, in, leds);
}

void InitFixedColour(const EffectInput& in, std::span<LedColour> leds) {
    // The direction byte picks the colour.
    int entry = 174;
    // in.forward picks one of two fixed wheel entries, and Fill paints the whole span, not only
    // the lit keys.
    if (in.forward)
        entry = 25;
    lighting::Fill(leds, lighting::ColourWheel()[static_cast<std::size_t>(entry)], Bright(in));
}

void StepWaveBlock(EffectState& s, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = Bright(in);
    s.position = lighting::Step(in.forward, kWheelColours, s.position, 1);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            uint8_t key = KeyAt(c, r);
            if (key < kLitKeys)
                Paint(leds, key, Wheel(s.position + 7 * Ring(c, r)), bright);
        }
}

void StepSnake(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds) {
    DecayAll(r, 21);
    const int length = static_cast<int>(kSnakePath.size());
    // Clamping keeps the head on the path whatever value snake holds.
    s.snake = std::clamp(s.snake, 0, length - 1);
    r.intensity[kSnakePath[static_cast<std::size_t>(s.snake)]] = 255;
    // At either end the step reverses before moving: with the head at the last index and step 1,
    // step becomes -1 and the head goes back one key.
    if (s.snake + s.snakeStep < 0 || s.snake + s.snakeStep >= length)
        s.snakeStep = -s.snakeStep;
    s.snake += s.snakeStep;
    s.colourIndex = static_cast<uint8_t>((s.colourIndex + 1) % kWheelColours);
    // All keys share one advancing wheel index, so the whole trail changes colour together.
    s.colour.fill(s.colourIndex);
    PaintIntensities(s, r, in, leds);
}

void StepRainColumns(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                     std::span<LedColour> leds) {
    // Lit keys fade 5 per frame and shift 3 wheel places per frame while they fade; dark keys are
    // left alone.
    for (int key = 0; key < kLitKeys; ++key) {
        auto at = static_cast<std::size_t>(key);
        if (r.intensity[at] == 0)
            continue;
        r.intensity[at] = static_cast<uint8_t>(std::max(r.intensity[at] - kRainFall, 0));
        s.colour[at] = static_cast<uint8_t>((s.colour[at] + 3) % kWheelColours);
    }
    // Step t of the table: drop j stands in column 2j, t + 7j rows down
    // (rows beyond the board are the pauses between drops).
    int t = s.position % kRainSteps;
    // The table index wraps at 52. Taking t modulo 52 first also copes with a larger position left
    // by another mode.
    s.position = static_cast<uint8_t>((t + 1) % kRainSteps);
    for (int j = 0; j < kRainDrops; ++j) {
        // With 6 rows a drop's cycle is 10 steps, 4 of them off the board, and drops are staggered
        // 7 rows apart. Example: t = 3 puts drop 1 at row (3 + 7) % 10 = 0 in column 2, and drop 2
        // at row 7, a pause.
        int row = (t + 7 * j) % (kRows + 4);
        int c = std::min(2 * j, kColumns - 1);
        if (row >= kRows)
            continue;
        uint8_t key = KeyAt(c, row);
        if (key >= kLitKeys)
            continue;
        r.intensity[key] = 255;
        // The drop head's colour is 8 wheel places per column.
        s.colour[key] = static_cast<uint8_t>(c * 8);
    }
    PaintIntensities(s, r, in, leds);
}

void StepGameColour(Rgb colour, const EffectInput& in, std::span<LedColour> leds) {
    // Fills every LED of the span, including keys from kLitKeys on.
    lighting::Fill(leds, colour, Bright(in));
}

void SetAllLeds(bool on, const EffectInput& in, std::span<LedColour> leds) {
    // Off paints black at brightness 0; only keys below kLitKeys are touched.
    for (int key = 0; key < kLitKeys; ++key)
        Paint(leds, key, on ? in.colour : Rgb{}, on ? Bright(in) : 0);
}

// ------------------------------------------------------------------ music

int BeatStrength(const std::array<int32_t, kBands>& spectrum) {
    int64_t sum = 0;
    for (int32_t value : spectrum) {
        // A band beyond full is as loud as a full one (t = 0), not near
        // silence.
        int64_t t = 600 - int64_t{value} * 600 / kFullBand;
        sum += t < 0 ? 0 : t;
    }
    int64_t mean = sum / kBands;
    // A mean of 600 (silence) gives 0 and a mean of 0 (all bands full) gives 25. With all bands at
    // 1000, t = 300 and the result is 25 - 12 = 13.
    return static_cast<int>(25 - mean * 25 / 600);
}

void FeedSpectrum(MusicState& m, EffectState& s, const int32_t* values, int count, int mode) {
    // Counts are clamped to 0..500 first, so negative counts copy nothing.
    count = std::clamp(count, 0, kMaxFeed);
    // A null values pointer copies nothing. The spectrum's own buffer then stands in as source, so
    // copy_n never gets a null pointer.
    int copied = values ? std::min(count, kBands) : 0;
    std::copy_n(values ? values : m.spectrum.data(), copied, m.spectrum.begin());
    std::fill(m.spectrum.begin() + copied, m.spectrum.end(), 0);
    // Beats count only while the lighting mode is music and the audio style is the beat ripple
    // (audio mode 2).
    if (mode != kModeMusic || m.audio.audioMode != 2)
        return;
    m.beat += BeatStrength(m.spectrum);
    // Full-loudness feeds add 25 each, giving 25, 50, 75. The third exceeds 70, resets the
    // accumulator and marks key 51's cell, and StepMusic8 then spreads that ripple.
    if (m.beat > kBeatThreshold) {
        m.beat = 0;
        ++m.beats;
        StartRipple(s, kBeatKey, 1);
    }
}

void FeedLevels(MusicState& m, const int32_t* values, int count) {
    // Same rules as the spectrum: at most 6 values copied, none for null, the rest zeroed.
    int copied = values ? std::clamp(count, 0, kLevels) : 0;
    std::copy_n(values ? values : m.levels.data(), copied, m.levels.begin());
    std::fill(m.levels.begin() + copied, m.levels.end(), 0);
}

void ClearMusic(MusicState& m) {
    m.spectrum.fill(0);
    m.levels.fill(0);
    // Peaks start at 1, which falls to 0 on the first peaks frame, so no marker shows until a bar
    // has risen.
    m.peaks.fill(1);
    m.beat = 0;
}

void StepMusic1(MusicState& m, const EffectInput& in, std::span<LedColour> leds) {
    ColumnBars(m, in, leds, false, false);
}

void StepMusic2(MusicState& m, const EffectInput& in, std::span<LedColour> leds) {
    ColumnBars(m, in, leds, false, true);
}

void StepMusic3(MusicState& m, const EffectInput& in, std::span<LedColour> leds) {
    ColumnBars(m, in, leds, true, false);
}

void StepMusic4(MusicState& m, const EffectInput& in, std::span<LedColour> leds) {
    // Row r shows the bands of its share of the spectrum, low bands at the bottom.
    RowBars(m, in, leds, [&m](int r) {
        // Row r averages bands first..last-1, with the lowest bands at the bottom: row 5 gets
        // bands 0..3 and row 0 gets bands 20..24. The max keeps the divisor nonzero.
        int first = (kRows - 1 - r) * kBands / kRows;
        int last = (kRows - r) * kBands / kRows;
        int64_t sum = 0;
        for (int b = first; b < last; ++b)
            sum += m.spectrum[static_cast<std::size_t>(b)];
        return static_cast<int32_t>(sum / std::max(last - first, 1));
    });
}

void StepMusic5(MusicState& m, EffectState& s, const EffectInput& in, std::span<LedColour> leds) {
    int32_t loud = Loudness(m);
    // Louder music turns the wheel faster: loudness 1000 advances 1 + 8 = 9 places per frame.
    s.position = static_cast<uint8_t>((s.position + 1 + Filled(loud, 16)) % kWheelColours);
    // Brightness runs 64..255 with loudness; at 1000 it is 64 + 95 = 159, which then scales the
    // brightness step.
    uint8_t level = static_cast<uint8_t>(64 + Filled(loud, 191));
    uint8_t bright = Scale(Bright(in), level);
    for (int key = 0; key < kLitKeys; ++key)
        Paint(leds, key, Wheel(s.position + 2 * CellOf(key).column), bright);
}

void StepMusic6(MusicState& m, const EffectInput& in, std::span<LedColour> leds) {
    PaintBackground(m, in, leds);
    uint8_t bright = Bright(in);
    for (int c = 0; c < kColumns; ++c) {
        int distance = std::abs(c - kCentreColumn);
        // The centre column shows band 0, and columns further out show bands 2, 4, ... up to 22,
        // mirrored on both sides.
        int height = Filled(m.spectrum[static_cast<std::size_t>(distance * 2)], kRows);
        for (int i = 0; i < height; ++i) {
            uint8_t key = KeyAt(c, kRows - 1 - i);
            if (key < kLitKeys)
                Paint(leds, key, Foreground(m, distance), bright);
        }
    }
}

void StepMusic7(MusicState& m, const EffectInput& in, std::span<LedColour> leds) {
    // Levels are read on the same 0..2000 scale as the spectrum.
    RowBars(m, in, leds, [&m](int r) { return m.levels[static_cast<std::size_t>(r)]; });
}

void StepMusic8(MusicState& m, EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                std::span<LedColour> leds) {
    // The beat ripple: FeedSpectrum marks key 51's cell, and these steps move and fade it.
    LightFromMasks(s, r, false);
    ShiftMasks(s);
    DecayAll(r, kModeMusic);
    uint8_t bright = Bright(in);
    Rgb back = Background(m);
    for (int key = 0; key < kLitKeys; ++key) {
        uint8_t lit = r.intensity[static_cast<std::size_t>(key)];
        Rgb fore = Foreground(m, CellOf(key).column);
        // Between the background and the foreground by the key's intensity.
        Rgb mixed = {static_cast<uint8_t>((back.red * (255 - lit) + fore.red * lit) / 255),
                     static_cast<uint8_t>((back.green * (255 - lit) + fore.green * lit) / 255),
                     static_cast<uint8_t>((back.blue * (255 - lit) + fore.blue * lit) / 255)};
        // Intensity 255 shows the foreground and 0 the background. With background red 0,
        // foreground red 255 and intensity 128, the red is 128.
        Paint(leds, key, mixed, bright);
    }
}

void StepMusic(MusicState& m, EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds) {
    // Audio modes map to styles 1, 4, 8, 5, 6, 2, 7; other values draw nothing this frame.
    switch (m.audio.audioMode) {
    case 0:
        StepMusic1(m, in, leds);
        break;
    case 1:
        StepMusic4(m, in, leds);
        break;
    case 2:
        StepMusic8(m, s, r, in, leds);
        break;
    case 3:
        StepMusic5(m, s, in, leds);
        break;
    case 4:
        StepMusic6(m, in, leds);
        break;
    case 5:
        StepMusic2(m, in, leds);
        break;
    case 6:
        StepMusic7(m, in, leds);
        break;
    default:
        break;
    }
    // Clearing after drawing means a frame with no new feed shows empty bars, while the peaks keep
    // falling.
    m.spectrum.fill(0);
    m.levels.fill(0);
}

} // namespace zorvek::keyboard
