/*
 * Gathers schema files from several packages into one flat folder of symbolic links under the
 * build directory. PastaSchemas builds the folder for a name once, settling files that share a
 * name, and later calls reuse it. The functions at the end supply the package lists for each kind
 * of document.
 */
#include "Schemas.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "ArquivosTeste.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

std::string PastaSchemas(const std::string& Nome, const std::vector<std::string>& Pacotes,
                         const std::string& Preferido) {
    const fs::path destino = fs::path(TALVI_BINARY_DIR) / "test-schemas" / Nome;
    // An existing folder is returned without comparing it with Pacotes, so a changed list takes
    // effect only under a new Nome or after the folder is deleted.
    if (fs::is_directory(destino)) return destino.string();

    // Built aside and renamed into place, so a reader never sees a half-made folder.
    const fs::path obra = destino.string() + ".tmp" + std::to_string(getpid());
    // Clears what an earlier process with the same number may have left behind.
    fs::remove_all(obra);
    fs::create_directories(obra);
    const fs::path schemas = fs::path(PastaCompartilhada()) / "schemas";
    for (const std::string& pacote : Pacotes) {
        const fs::path origem = schemas / pacote;
        std::vector<fs::path> arquivos;
        // A package may name a single file or a folder, whose direct entries are linked without
        // descending further.
        if (fs::is_regular_file(origem)) {
            arquivos.push_back(origem);
        } else if (fs::is_directory(origem)) {
            for (const auto& arquivo : fs::directory_iterator(origem)) arquivos.push_back(arquivo.path());
        } else {
            throw std::runtime_error("pacote de schemas ausente: " + origem.string());
        }
        for (const fs::path& arquivo : arquivos) {
            const fs::path link = obra / arquivo.filename();
            if (fs::exists(link)) {
                // Packages may repeat a file; with equal bytes the first link stays.
                if (ConteudoArquivo(link) == ConteudoArquivo(arquivo)) continue;
                // When the contents differ, the copy in Preferido wins whatever the order of the
                // packages. Without such a copy the call throws instead of letting the order
                // decide.
                const fs::path preferido = schemas / Preferido / arquivo.filename();
                if (Preferido.empty() || !fs::is_regular_file(preferido))
                    throw std::runtime_error("arquivos diferentes com o nome " + link.filename().string());
                fs::remove(link);
                fs::create_symlink(preferido, link);
                continue;
            }
            fs::create_symlink(arquivo, link);
        }
    }
    std::error_code erro;
    // A directory cannot be renamed onto one that has entries, so the folder that arrived first
    // stays and this one is discarded.
    fs::rename(obra, destino, erro);
    if (erro) fs::remove_all(obra);  // another process made it first
    return destino.string();
}

std::string PastaSchemasCTe() { return PastaSchemas("cte-3.00", {"PL_CTe_300a_NT2022.001"}); }

std::string PastaSchemasMDFe() { return PastaSchemas("mdfe-3.00", {"PL_MDFe_300b_NT2025.001"}); }

std::string PastaSchemasNFe() {
    // Serves both as a package and as the preferred source when event files clash. The other event
    // packages are named down to one file, so the rest of their contents stays out of the folder.
    constexpr const char* Eventos = "Evento_Generico_PL_v1.01";
    return PastaSchemas(
        "nfe-4.00-eventos",
        {"PL_009k_NT2023_001_v110a", "PL_NFeDistDFe_103", Eventos, "Evento_CCe_PL_v1.01/e110110_v1.00.xsd",
         "Evento_Canc_PL_v1.01_NT_2018_004/e110111_v1.00.xsd", "Evento_CancSubst_v1.01_NT_2018_004/e110112_v1.00.xsd"},
        Eventos);
}
