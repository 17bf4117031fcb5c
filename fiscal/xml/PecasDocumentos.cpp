#include "fiscal/xml/PecasDocumentos.h"

#include <algorithm>
#include <filesystem>

#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::string Fechamento(const std::string& Elemento) { return "</" + Elemento + ">"; }

// The first opening tag of Elemento in Texto ("<name" followed by a blank, "/" or ">"), npos when none.
size_t Abertura(const std::string& Texto, const std::string& Elemento) {
    const std::string marca = "<" + Elemento;
    for (size_t p = Texto.find(marca); p != std::string::npos; p = Texto.find(marca, p + 1)) {
        const size_t seguinte = p + marca.size();
        if (seguinte >= Texto.size()) return std::string::npos;
        const char c = Texto[seguinte];
        if (c == '>' || c == '/' || static_cast<unsigned char>(c) <= ' ') return p;
    }
    return std::string::npos;
}

// Length of the first document piece of Texto; 0 when Texto closes no document.
size_t TamanhoPrimeiraPeca(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos) {
    const TTipoDocumentoXML* tipo = nullptr;
    size_t fimDocumento = std::string::npos;
    for (const TTipoDocumentoXML& t : Tipos) {
        const size_t p = Texto.find(Fechamento(t.Elemento));
        if (p < fimDocumento) {
            fimDocumento = p;
            tipo = &t;
        }
    }
    if (!tipo) return 0;

    size_t aberturaProcessado = std::string::npos;
    const char* processado = nullptr;
    for (const char* wrapper : tipo->Processados) {
        const size_t p = Abertura(Texto, wrapper);
        if (p < fimDocumento && p < aberturaProcessado) {
            aberturaProcessado = p;
            processado = wrapper;
        }
    }
    if (processado) {
        const std::string fecha = Fechamento(processado);
        const size_t p = Texto.find(fecha, fimDocumento);
        if (p != std::string::npos) return p + fecha.size();
    }
    return fimDocumento + Fechamento(tipo->Elemento).size();
}

}  // namespace

std::vector<std::string> PecasDocumentos(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos) {
    std::vector<std::string> pecas;
    std::string resto = DecodificarXMLUTF8(Texto);
    for (size_t tamanho = TamanhoPrimeiraPeca(resto, Tipos); tamanho > 0; tamanho = TamanhoPrimeiraPeca(resto, Tipos)) {
        pecas.push_back(resto.substr(0, tamanho));
        resto = Trim(resto.substr(tamanho));
    }
    return pecas;
}

bool ArquivoComVariosDocumentos(const std::string& Arquivo, std::span<const TTipoDocumentoXML> Tipos) {
    std::error_code erro;
    return !Arquivo.empty() && std::filesystem::is_regular_file(Arquivo, erro) &&
           PecasDocumentos(LerArquivoTexto(Arquivo), Tipos).size() > 1;
}

size_t InicioDocumento(const std::string& Peca, std::span<const TTipoDocumentoXML> Tipos) {
    size_t inicio = std::string::npos;
    for (const TTipoDocumentoXML& t : Tipos) {
        inicio = std::min(inicio, Abertura(Peca, t.Elemento));
        for (const char* wrapper : t.Processados) inicio = std::min(inicio, Abertura(Peca, wrapper));
    }
    return inicio == std::string::npos ? 0 : inicio;
}
