#!/usr/bin/env python3
"""The floor rules of the source tree, checked on the #include lines of every C++ file below platform/, fiscal/
and app/ (tests/ and bench/ may include whatever they check or measure). The tables below are the rules; see
docs/architecture.md for the reasons. Prints one line per broken rule and exits 1 when there is any.

    tests/floors/floors.py [--root REPOSITORY] [--qt-headers QT_INCLUDE_FOLDER]
"""

import argparse
import fnmatch
import glob
import os
import posixpath
import re
import sys
from dataclasses import dataclass
from typing import Callable

SOURCE_ROOTS = ("platform", "fiscal", "app")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")

# The back office's families of windows: none includes another; what two of them need lives in
# app/backoffice/comum, below them.
BACKOFFICE_FAMILIES = tuple(f"app/backoffice/{family}"
                            for family in ("sintegra", "financeiro", "relatorios", "seletores", "fimdemes"))

# Floors, bottom up. A file includes headers of its own folder and of lower floors only: never of a higher floor,
# nor of another folder on its own floor. A folder's subfolders belong to it (platform/report/printer is part of
# platform/report) unless they are listed themselves (fiscal/print/base is not part of fiscal/print).
FLOORS = (
    ("platform/rtl",),
    ("platform/ini", "platform/certstore", "platform/http", "platform/db", "platform/report"),
    ("fiscal/xml",),
    ("fiscal/dfe", "fiscal/lookup"),
    ("fiscal/print/base",),
    ("fiscal/cte", "fiscal/nfe", "fiscal/mdfe"),
    ("fiscal/startup", "fiscal/print"),
    ("app/dados",),
    ("app/base",),
    ("app/manutencao",),
    ("app/backoffice/comum",),
    BACKOFFICE_FAMILIES,
    ("app/cte", "app/mdfe", "app/registries", "app/backoffice"),
    ("app",),
)

# Folders that only the folders named may include, whatever their floor allows.
INCLUDED_ONLY_BY = {
    "fiscal/lookup": ("app",),  # the zip-code and localities lookups serve the windows; fiscal/ never calls them
    # the back office's rooms are reached only from the back office, which registers their windows
    **{folder: ("app/backoffice",) for folder in BACKOFFICE_FAMILIES + ("app/backoffice/comum",)},
}

# Headers that only the files named may include (patterns whose "*" stays inside one folder): the main window
# is reached only from its own files and from the program's start-up; other windows get what they need from
# app/base.
HEADER_INCLUDED_ONLY_BY = {
    "app/cte/nota.h": ("app/cte/*", "app/Programa.cpp"),
}

# The runtime's OpenSSL units, the only runtime files that speak OpenSSL: digests and Base64, the owning pointers
# of OpenSSL's handles with the error text, and the random source.
RUNTIME_DIGEST_UNITS = ("platform/rtl/Codificacao.*", "platform/rtl/OpenSSL.*", "platform/rtl/Aleatorio.*")

# The signing back-ends of the fiscal components: the only fiscal files that speak OpenSSL.
SIGNING_BACK_ENDS = (
    "fiscal/dfe/ROZuDFeOpenSSL*",
    "fiscal/dfe/ROZuDFeSSLXmlSign*",
    "fiscal/dfe/ROZuDFeHttpOpenSSL*",
)

# libxml2's own units: the XML signing back-end and the unit that parses XML from outside under the safe options.
# Update this list when the safe-parsing unit moves or is renamed.
LIBXML2_UNITS = (
    "fiscal/dfe/ROZuDFeSSLXmlSignLibXml2.*",
    "fiscal/dfe/EsquemasLibXml2.*",
    "fiscal/dfe/XmlExterno*",
)


@dataclass(frozen=True)
class Library:
    name: str
    recognises: Callable[[str], bool]  # given the header as written between the brackets
    folders: tuple = ()  # folders (with their subfolders) whose files may include it
    files: tuple = ()  # file patterns (fnmatch, from the repository root) that may include it; each must match
    except_folders: tuple = ()  # subfolders of the folders above that may not


def _qt_module(header, qt_modules):
    """The Qt module of a header ("Core", "Widgets", ...), "?" for a Qt header of unknown module, None if not Qt."""
    first, _, rest = header.partition("/")
    if rest and re.fullmatch(r"Qt[A-Z]\w*", first):
        return first[2:]
    if not rest and (re.fullmatch(r"Q[A-Z]\w*", header) or header in qt_modules):
        return qt_modules.get(header, "?")
    return None


def _is_widgets_module(module):
    # QtWidgets and the modules built on it.
    return module == "PrintSupport" or module.endswith("Widgets")


def libraries(qt_modules):
    def qt(h):
        return _qt_module(h, qt_modules) is not None

    def widgets(h):
        m = _qt_module(h, qt_modules)
        return m is not None and _is_widgets_module(m)

    def webengine(h):
        m = _qt_module(h, qt_modules)
        return m is not None and m.startswith("WebEngine")

    return (
        Library("Qt", qt, folders=("platform/db", "platform/report", "fiscal/print", "app"),
                except_folders=("fiscal/print/base",)),
        Library("Qt widgets", widgets, folders=("app", "platform/report/printer"),
                except_folders=("app/dados", "app/cte/registro")),
        Library("Qt WebEngine", webengine, folders=("app/registries",)),
        Library("curl", lambda h: h.startswith("curl/"), folders=("platform/http",)),
        Library("OpenSSL", lambda h: h.startswith("openssl/"),
                folders=("platform/certstore", "platform/http"),
                files=RUNTIME_DIGEST_UNITS + SIGNING_BACK_ENDS),
        Library("libxml2", lambda h: h.startswith("libxml/"), files=LIBXML2_UNITS),
        Library("libzip", lambda h: h in ("zip.h", "zipconf.h"), files=("platform/rtl/ArquivoZip.cpp",)),
        Library("libp11", lambda h: h in ("libp11.h", "p11_err.h"), files=("platform/certstore/TokenPKCS11.cpp",)),
    )


# Allowances that a coming change removes. Each must still be needed: once the file no longer includes the
# library, the row has to go.
TEMPORARY = ()

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def floor_folder(path):
    """The floor folder a file or folder belongs to (the longest listed folder containing it), or None."""
    best = None
    for floor in FLOORS:
        for folder in floor:
            if under(path, folder) and (best is None or len(folder) > len(best)):
                best = folder
    return best


def floor_of(folder):
    return next(i for i, floor in enumerate(FLOORS) if folder in floor)


def project_header(including_file, kind, header, exists):
    """The repository path of a header of ours, or None for an outside header."""
    if header.split("/")[0] in SOURCE_ROOTS + ("tests", "bench"):
        return header
    if kind == '"':
        resolved = posixpath.normpath(posixpath.join(posixpath.dirname(including_file), header))
        if exists(resolved):
            return resolved
    return None


def matches_in_folder(path, pattern):
    """fnmatch whose wildcards never cross a "/": app/cte/* matches app/cte/nota.cpp, not app/cte/registro/x.cpp."""
    parts, pattern_parts = path.split("/"), pattern.split("/")
    return len(parts) == len(pattern_parts) and all(map(fnmatch.fnmatchcase, parts, pattern_parts))


def check_project_include(path, target):
    only_by = HEADER_INCLUDED_ONLY_BY.get(target)
    if only_by is not None and not any(matches_in_folder(path, p) for p in only_by):
        return f"{target} may be included only by {', '.join(only_by)}"
    source_folder, target_folder = floor_folder(path), floor_folder(target)
    if target_folder is None:
        return f"{target} is on no floor: only the floors' folders may be included"
    if target_folder == source_folder:
        return None
    if floor_of(target_folder) > floor_of(source_folder):
        return f"{source_folder} may not include {target_folder}, a higher floor"
    if floor_of(target_folder) == floor_of(source_folder):
        return f"{source_folder} may not include {target_folder}, a folder on its own floor"
    allowed = INCLUDED_ONLY_BY.get(target_folder)
    if allowed is not None and not any(under(path, a) for a in allowed):
        return f"{target_folder} may be included only by {', '.join(allowed)}"
    return None


def allowed_for(library, path):
    if any(fnmatch.fnmatchcase(path, pattern) for pattern in library.files):
        return True
    if any(under(path, f) for f in library.except_folders):
        return False
    return any(under(path, f) for f in library.folders)


def check_file(path, text, libs, exists, used_temporary):
    """The broken rules of one file, as "path:line: message" lines."""
    problems = []
    if floor_folder(path) is None:
        return [f"{path}:1: its folder is on no floor: add it to FLOORS in tests/floors/floors.py"]
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, header = m.groups()
        shown = f"{kind}{header}{'>' if kind == '<' else kind}"
        target = project_header(path, kind, header, exists)
        if target is not None:
            reason = check_project_include(path, target)
            if reason:
                problems.append(f"{path}:{number}: #include {shown}: {reason}")
            continue
        for lib in libs:
            if not lib.recognises(header) or allowed_for(lib, path):
                continue
            if (lib.name, path) in {(name, file) for name, file, _ in TEMPORARY}:
                used_temporary.add((lib.name, path))
                continue
            problems.append(f"{path}:{number}: #include {shown}: {lib.name} only in "
                            f"{', '.join(lib.folders + lib.files) or 'no folder'}"
                            + (f" (not in {', '.join(lib.except_folders)})" if lib.except_folders else ""))
    return problems


def source_files(root):
    for top in SOURCE_ROOTS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def qt_header_modules(qt_headers):
    """Bare Qt header name ("QWidget", "qwidget.h") -> module ("Widgets"), from the installed Qt headers."""
    folders = [qt_headers] if qt_headers else glob.glob("/usr/include/*/qt6") + glob.glob("/usr/include/qt6")
    modules = {}
    for folder in folders:
        for module_folder in sorted(glob.glob(os.path.join(folder, "Qt*"))):
            module = os.path.basename(module_folder)[2:]
            for name in os.listdir(module_folder):
                modules.setdefault(name, module)
    return modules


def check_tree(root, qt_headers=None):
    libs = libraries(qt_header_modules(qt_headers))
    files = sorted(source_files(root))
    present = set(files)
    exists = lambda p: p in present or os.path.isfile(os.path.join(root, p))
    problems, used_temporary = [], set()
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            problems += check_file(path, f.read(), libs, exists, used_temporary)
    for lib in libs:
        for pattern in lib.files:
            if not any(fnmatch.fnmatchcase(p, pattern) for p in files):
                problems.append(f"tests/floors/floors.py: {lib.name} allowed in {pattern}, which matches no file: "
                                f"update the list")
    for name, path, reason in TEMPORARY:
        if (name, path) not in used_temporary:
            problems.append(f"tests/floors/floors.py: {path} no longer needs its temporary {name} allowance "
                            f"({reason}): remove the row")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--qt-headers", help="Qt's include folder (default: the installed Qt 6)")
    args = parser.parse_args()
    problems = check_tree(os.path.abspath(args.root), args.qt_headers)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} broken floor rule(s); the rules are the tables of tests/floors/floors.py")
        return 1
    print("floor rules kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
