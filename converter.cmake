# The profile: everything that names this converter, said once. CMake reads it for the DLL's
# target, its .def file, its version block, its string table and the constants of the tests;
# nothing else in the project repeats these values. `./make.sh new` fills it in for a new
# converter; a rename by hand is an edit of this file alone. Each value stands on one line.

# The DLL's base name: the plug-in is CONVERTER_NAME.dll.
set(CONVERTER_NAME "mtffconv")
set(CONVERTER_VERSION 1.3.0.0)
set(CONVERTER_VERSION_TEXT "1.3 Alpha")

# The descriptor's name and the file mask of the documents it converts.
set(CONVERTER_DESCRIPTOR_NAME "Tarnivel converter")
set(CONVERTER_FILE_MASK "*.mtff")
# What every document of the format begins with, compared byte for byte (1 to 64 printable bytes).
set(CONVERTER_SIGNATURE "//mtff//")

# The texts that present the plug-in: its title (text 1, and the About dialog's text), the first
# line of its description (text 2, whose second line is the copyright), its file type (text 3),
# its menu (text 50) and its commands (texts 51 and 52, also the captions of their dialogs).
set(CONVERTER_TITLE "Tarnivel test plugin-converter from Tarnivel")
set(CONVERTER_DESCRIPTION "Test plugin-converter, template for writing of converters for bookreader Tarnivel.")
set(CONVERTER_COPYRIGHT "Copyright (C) 2026 the ${CONVERTER_NAME} authors")
set(CONVERTER_FILE_TYPE "My test format files")
set(CONVERTER_MENU "My test plugin")
set(CONVERTER_ABOUT_COMMAND "About My test plugin")
set(CONVERTER_GOTO_COMMAND "My test goto in text")

# The first line of every language file of this plug-in. It reads the same as the title, so a
# translator's tool can learn it from the DLL's text 1011.
set(CONVERTER_IDENTITY_LINE "${CONVERTER_TITLE}")

# The version block's description, internal name and comment.
set(CONVERTER_FILE_DESCRIPTION "Tarnivel test plugin")
set(CONVERTER_COMMENTS "https://tarnivel.example/")

# Where the plug-in's users write to its authors: the release's read-me (./make.sh dist) says it.
set(CONVERTER_AUTHOR_ADDRESS "mtffconv-authors@tarnivel.example")

# The most bytes the stripped DLL may have (tests/check_dll.cmake checks it). A format that links a
# library may raise it in format/format.cmake.
set(CONVERTER_DLL_SIZE_LIMIT 65536)
