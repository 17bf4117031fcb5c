# Script mode: writes OUTPUT, a C++ source that holds every file of RESOURCES (a ;-list) as a named byte
# array and registers them with the resource lookup of fiscal/dfe/ROZuRecursos.h. The name of a resource is its
# file name without extension.
set(body "#include \"fiscal/dfe/ROZuRecursos.h\"\n\nnamespace {\n")
set(table "")
foreach(file ${RESOURCES})
    get_filename_component(name "${file}" NAME_WE)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
           bytes "${bytes}")
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(APPEND body "const unsigned char k${name}[] = {\n${bytes}0};\n")
    string(APPEND table "    {\"${name}\", reinterpret_cast<const char*>(k${name}), ${size}},\n")
endforeach()
string(APPEND body "}  // namespace\n\nconst TRecursoEmbutido RecursosEmbutidos[] = {\n${table}    {nullptr, nullptr, 0}};\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
