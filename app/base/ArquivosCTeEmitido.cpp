/*
 * Keeps the files an issued document leaves on disk: its PDF, the copy for the insurer and the
 * processed CT-e. The three functions are independent and share one rule, that a file already
 * under the target name is kept. Disk failures caught here do not stop the caller; only an
 * unusable key or an empty destination raises.
 */
#include "app/base/ArquivosCTeEmitido.h"

#include <algorithm>

#include <filesystem>

#include "app/base/ListasArquivos.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace fs = std::filesystem;

namespace {

// Blanks inside the name are plain too: a reprinted manifest's PDF is "MDFE <number>.PDF".
bool NomeSimples(const std::string& Nome) {
    // A name passes when NomeArquivoSeguro leaves it unchanged; blanks become underscores only for
    // this comparison, so "MDFE 12" is tested as "MDFE_12".
    std::string semBrancos = Nome;
    std::replace(semBrancos.begin(), semBrancos.end(), ' ', '_');
    return !Nome.empty() && Nome.front() != ' ' && Nome.back() != ' ' && NomeArquivoSeguro(semBrancos) == semBrancos;
}

}  // namespace

std::string NomearPDFPeloNumero(const std::string& Arquivo, const std::string& Pasta, const std::string& Numero) {
    if (Arquivo.empty() || !NomeSimples(Numero)) return Arquivo;
    std::string destino = ArquivoNaPasta(Pasta, Numero + ".PDF");
    std::error_code erro;
    // The rename would replace a file of that name, so an existing PDF must be caught first.
    if (fs::exists(destino, erro)) return Arquivo;
    // The plain name as it is, blanks included.
    destino = CaminhoComBarra(Pasta) + Numero + ".PDF";
    fs::rename(Arquivo, destino, erro);
    return erro ? Arquivo : destino;
}

void CopiarXMLParaAverbacao(const std::string& Pasta, const std::string& Chave, const std::string& PastaDestino,
                            const std::string& Sufixo, const std::string& Origem) {
    // Both checks stay outside the try block, whose handler would otherwise swallow their
    // exceptions.
    if (!NomeSimples(Chave)) throw EROZuException("Chave de acesso inválida para o nome do arquivo: '" + Chave + "'");
    if (CaminhoComBarra(PastaDestino).empty()) throw EROZuException("Pasta de transferência não informada");
    const std::string nome = Chave + Sufixo;
    const std::string destino = ArquivoNaPasta(PastaDestino, nome);
    try {
        const std::string origem = Origem.empty() ? ArquivoNaPasta(Pasta, nome) : Origem;
        if (!ArquivoExiste(destino)) GravarArquivoAtomico(destino, LerArquivoBytes(origem), false);
    } catch (const std::exception&) {
        // The copy is offered, not promised: the issue or reprint goes on without it.
    }
}

void GuardarCTeProcessado(cte::Conhecimento& Documento) {
    try {
        const std::string arquivo = Documento.CalcularNomeArquivoCompleto();
        const TRespostaEsperada esperada{Documento.NumID(), Documento.CTe.ide.tpAmb};
        if (RespostaGuardada(arquivo, esperada)) return;
        // Must come before GravarXML, so that the other environment's answer has left the name
        // when this one is written.
        AfastarRespostaDeOutroAmbiente(arquivo, esperada);
        Documento.GravarXML();
    } catch (const std::exception&) {
    }
}
