# cmake -DOUTPUT=file.cpp -DINPUTS="a.png;b.png" -P EmbedImages.cmake
# Writes a C++ source with one byte array per input file and the table
# kEmbeddedImages of (name, bytes, size), the name being the file name without
# its extension.
set(body "// Generated from resources/images by EmbedImages.cmake: do not edit.\n")
string(APPEND body "#include \"resources/EmbeddedImages.h\"\n\nnamespace {\n")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name ${input} NAME_WE)
  file(READ ${input} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char kImage${index}[] = {\n${bytes}};\n")
  string(APPEND table "    {\"${name}\", kImage${index}, sizeof(kImage${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nconst EmbeddedImage kEmbeddedImages[] = {\n${table}};\n")
string(APPEND body "const unsigned kEmbeddedImageCount = ${index};\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
