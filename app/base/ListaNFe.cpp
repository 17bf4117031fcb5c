#include "app/base/ListaNFe.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr std::string_view FimNFe = "</NFe>";
constexpr std::string_view FimProcessado = "</nfeProc>";

// The first opening tag Marca ("<nfeProc", "<NFe") followed by a blank or ">" in Texto from De, before Ate; npos
// when none. The search never passes Ate, so splitting a file of many documents is one pass over it.
size_t Abertura(std::string_view Texto, size_t De, size_t Ate, std::string_view Marca) {
    const std::string_view trecho = Texto.substr(0, std::min(Ate, Texto.size()));
    for (size_t p = trecho.find(Marca, De); p != std::string::npos; p = trecho.find(Marca, p + 1)) {
        const size_t seguinte = p + Marca.size();
        if (seguinte < Texto.size() && (Texto[seguinte] == '>' || static_cast<unsigned char>(Texto[seguinte]) <= ' '))
            return p;
    }
    return std::string::npos;
}

// Where the document of the piece from Inicio to Fim opens: its nfeProc when that opens before the NFe closes,
// else its NFe; the wrapper's text before it (a lot's root and idLote) is no part of the document.
size_t InicioDoDocumento(std::string_view Texto, size_t Inicio, size_t Fim) {
    const size_t processado = Abertura(Texto, Inicio, Fim, "<nfeProc");
    if (processado != std::string::npos) return processado;
    const size_t nfe = Abertura(Texto, Inicio, Fim, "<NFe");
    return nfe != std::string::npos ? nfe : Inicio;
}

// The end of the document piece that starts at Inicio: through its nfeProc when that opens before the NFe
// closes, else through "</NFe>"; npos when no NFe closes after Inicio.
size_t FimDaPeca(std::string_view Texto, size_t Inicio) {
    const size_t fimNFe = Texto.find(FimNFe, Inicio);
    if (fimNFe == std::string::npos) return std::string::npos;
    if (Abertura(Texto, Inicio, fimNFe, "<nfeProc") != std::string::npos) {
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

bool TListaNFeXml::LoadFromFile(const std::string& Arquivo, size_t Maximo) {
    const std::string texto = TextoDoArquivo(Arquivo);
    VerificarXMLExterno(texto, Arquivo);
    size_t lidos = 0;
    for (size_t inicio = 0, fim = FimDaPeca(texto, 0); fim != std::string::npos && lidos < Maximo;
         inicio = fim, fim = FimDaPeca(texto, fim), ++lidos) {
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
