#include "app/base/ListaNFe.h"

#include <filesystem>
#include <system_error>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr std::string_view FimNFe = "</NFe>";
constexpr std::string_view FimProcessado = "</nfeProc>";

// The first opening tag Marca ("<nfeProc", "<NFe") followed by a blank or ">" in Texto from De, npos when none.
size_t Abertura(const std::string& Texto, size_t De, std::string_view Marca) {
    for (size_t p = Texto.find(Marca, De); p != std::string::npos; p = Texto.find(Marca, p + 1)) {
        const size_t seguinte = p + Marca.size();
        if (seguinte < Texto.size() && (Texto[seguinte] == '>' || static_cast<unsigned char>(Texto[seguinte]) <= ' '))
            return p;
    }
    return std::string::npos;
}

size_t AberturaProcessado(const std::string& Texto, size_t De) { return Abertura(Texto, De, "<nfeProc"); }

// Where the document of the piece that starts at Inicio opens: its nfeProc when that opens before the NFe closes,
// else its NFe; the wrapper's text before it (a lot's root and idLote) is no part of the document.
size_t InicioDoDocumento(const std::string& Texto, size_t Inicio, size_t Fim) {
    const size_t processado = AberturaProcessado(Texto, Inicio);
    if (processado < Fim) return processado;
    const size_t nfe = Abertura(Texto, Inicio, "<NFe");
    return nfe < Fim ? nfe : Inicio;
}

// The end of the document piece that starts at Inicio: through its nfeProc when that opens before the NFe
// closes, else through "</NFe>"; npos when no NFe closes after Inicio.
size_t FimDaPeca(const std::string& Texto, size_t Inicio) {
    const size_t fimNFe = Texto.find(FimNFe, Inicio);
    if (fimNFe == std::string::npos) return std::string::npos;
    if (AberturaProcessado(Texto, Inicio) < fimNFe) {
        const size_t fimProc = Texto.find(FimProcessado, fimNFe);
        if (fimProc != std::string::npos) return fimProc + FimProcessado.size();
    }
    return fimNFe + FimNFe.size();
}

// The file's text as UTF-8 without its declaration (which may name the code page the bytes were in).
std::string TextoDoArquivo(const std::string& Arquivo) {
    std::error_code erro;
    const auto tamanho = std::filesystem::file_size(Arquivo, erro);
    if (!erro && tamanho > TamanhoMaximoXMLExterno)
        throw EROZuException(Arquivo + ": arquivo grande demais (" + std::to_string(tamanho) + " bytes; o limite é " +
                             std::to_string(TamanhoMaximoXMLExterno) + ")");
    const std::string bytes = LerArquivoTexto(Arquivo);
    return RetirarDeclaracaoXML(Utf8Valido(bytes) ? bytes : AnsiParaUtf8(bytes));
}

}  // namespace

bool TListaNFeXml::LoadFromFile(const std::string& Arquivo) {
    const std::string texto = TextoDoArquivo(Arquivo);
    VerificarXMLExterno(texto, Arquivo);
    for (size_t inicio = 0, fim = FimDaPeca(texto, 0); fim != std::string::npos;
         inicio = fim, fim = FimDaPeca(texto, fim)) {
        nfe::TNFe& nota = notas_.New();
        try {
            const size_t documento = InicioDoDocumento(texto, inicio, fim);
            nota.SetXMLString(texto.substr(documento, fim - documento));
        } catch (...) {
            notas_.Delete(notas_.Count() - 1);
            throw;
        }
    }
    return !notas_.Empty();
}
