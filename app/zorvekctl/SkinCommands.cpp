// zorvekctl's skin commands: the main window's stored background (main.ini
// of the data folder), as the skin window stores it. The window shows a
// change at its next start.
#include "app/zorvekctl/Commands.h"
#include "common/Paths.h"
#include "common/Printable.h"
#include "core/SkinFile.h"

#include <algorithm>
#include <cstdio>

namespace zorvek::cli {
namespace {

// An empty data-directory value in the context means the user data directory.
std::string Folder(const CliContext& context) {
    return context.dataDir.empty() ? paths::UserDataDir() : context.dataDir;
}

int Show(const CliContext& context) {
    core::SkinChoice choice;
    const core::SkinRead read = core::ReadSkinChoice(Folder(context), choice);
    const auto builtIn = core::BuiltInSkinImages();
    char colour[9];
    // Only the low 24 bits are printed as six hex digits; for example, 0xFF3366CC gives "3366CC".
    // Nine bytes hold six digits and the terminator.
    std::snprintf(colour, sizeof colour, "%06X", choice.colour & 0xFFFFFFu);
    // The order matters: a colour is "colour", the default image is "default", and an absolute
    // path is "own". Any other name counts as a built-in "image".
    const char* kind = choice.isColour                           ? "colour"
                       : choice.image == core::kDefaultSkinImage ? "default"
                       : choice.image.front() == '/'             ? "own"
                                                                 : "image";
    if (context.json) {
        Json::Value out;
        out["background"] = kind;
        out["colour"] = choice.isColour ? colour : "";
        out["image"] = choice.image;
        // True only when ReadSkinChoice reports a stored choice.
        out["stored"] = read == core::SkinRead::kStored;
        Json::Value images(Json::arrayValue);
        for (const std::string& name : builtIn)
            images.append(name);
        out["images"] = images;
        PrintJson(out);
        return kExitOk;
    }
    // An unusable main.ini is noted only in text output; the choice that was read is still
    // printed.
    if (read == core::SkinRead::kInvalid)
        std::printf("(main.ini names no usable background)\n");
    std::printf("%s %s\n", kind,
                choice.isColour ? colour : printable::EscapeControls(choice.image).c_str());
    for (const std::string& name : builtIn)
        std::printf("  %s\n", name.c_str());
    return kExitOk;
}

// Pictures are removed only after the choice was written. The image passed as the one to keep is
// the chosen image, or an empty string for a colour.
int Store(const CliContext& context, const core::SkinChoice& choice) {
    const std::string folder = Folder(context);
    if (!core::WriteSkinChoice(folder, choice)) {
        std::fprintf(stderr, "zorvekctl: %s cannot be written\n",
                     printable::EscapeControls(paths::Join(folder, core::kSkinFileName)).c_str());
        return kExitFailed;
    }
    core::RemoveOwnPicturesExcept(folder, choice.isColour ? "" : choice.image);
    return kExitOk;
}

int SetColour(const CliContext& context, const std::string& text) {
    unsigned long rgb = 0;
    // Exactly six characters are required. The "0x" prefix makes ParseNumber read them as
    // hexadecimal, with 0xFFFFFF as the largest value.
    if (text.size() != 6 || !ParseNumber("0x" + text, 0xFFFFFF, rgb))
        return UsageError("skin set colour needs RRGGBB (six hexadecimal digits)");
    // The top byte is set above the colour, as for a DPI stage colour.
    return Store(context, {true, 0xFF000000u | static_cast<uint32_t>(rgb), ""});
}

// A built-in picture by its name (as `skin show` lists it), else a PNG file
// of the user's, copied into the data folder.
int SetImage(const CliContext& context, const std::string& file) {
    const auto builtIn = core::BuiltInSkinImages();
    // A built-in name is tried before any file, so an argument that matches a listed picture is
    // never imported.
    if (std::find(builtIn.begin(), builtIn.end(), file) != builtIn.end())
        return Store(context, {false, 0, file});
    std::string copy;
    // On success, copy holds the imported file's name, which is what gets stored.
    const core::PictureResult result = core::ImportOwnPicture(Folder(context), file, copy);
    if (result != core::PictureResult::kDone) {
        std::fprintf(stderr, "zorvekctl: %s %s\n", printable::EscapeControls(file).c_str(),
                     core::PictureResultText(result));
        return kExitFailed;
    }
    return Store(context, {false, 0, copy});
}

bool Handles(const std::string& name) {
    return name == "skin";
}

// Only these exact shapes are accepted; "color" is another spelling of "colour".
int Run(const std::string&, const CliContext& context) {
    const auto& a = context.args;
    if (a.size() == 1 && a[0] == "show")
        return Show(context);
    if (a.size() == 1 && a[0] == "reset")
        return Store(context, core::DefaultSkin());
    if (a.size() == 3 && a[0] == "set" && (a[1] == "colour" || a[1] == "color"))
        return SetColour(context, a[2]);
    if (a.size() == 3 && a[0] == "set" && a[1] == "image")
        return SetImage(context, a[2]);
    return UsageError("skin show | skin set colour RRGGBB | skin set image FILE | skin reset");
}

} // namespace

const CommandGroup kSkinCommands = {
    &Handles, &Run,
    "  skin show                      the main window's background and the built-in pictures\n"
    "  skin set colour RRGGBB         a plain colour as the background\n"
    "  skin set image FILE            a built-in picture (as skin show lists it) or a PNG\n"
    "                                 file, copied into the data folder\n"
    "  skin reset                     the default background\n"};

} // namespace zorvek::cli
