/*
 * Finds two folders from environment variables, the program folder falling back to the
 * installation folder, and that one to a folder under the account's home.
 */
#include "platform/rtl/Pastas.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Stopping at one character keeps the root folder "/" intact.
std::string SemBarraFinal(std::string pasta) {
    while (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
    return pasta;
}

std::string PastaPessoal() {
    // A variable set to nothing counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Without HOME (a service account), the account's own folder.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

}  // namespace

std::string PastaInstalacao() {
    if (const char* dir = std::getenv("TALVI_DIR"); dir && *dir) return SemBarraFinal(dir);
    return SemBarraFinal(PastaPessoal()) + "/TALVI";
}

std::string PastaPrograma() {
    if (const char* dir = std::getenv("TALVI_PROGRAM_DIR"); dir && *dir) return SemBarraFinal(dir);
    return PastaInstalacao();
}
