#include "fiscal/xml/PecasDocumentos.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr size_t Nenhum = std::string::npos;

// The first opening tag of Elemento in Texto ("<name" followed by a blank, "/" or ">") from De and before Ate,
// npos when none.
size_t Abertura(std::string_view Texto, const std::string& Elemento, size_t De = 0, size_t Ate = Nenhum) {
    const std::string marca = "<" + Elemento;
    const std::string_view trecho = Texto.substr(0, std::min(Ate, Texto.size()));
    for (size_t p = trecho.find(marca, De); p != Nenhum; p = trecho.find(marca, p + 1)) {
        const size_t seguinte = p + marca.size();
        if (seguinte >= Texto.size()) return Nenhum;
        const char c = Texto[seguinte];
        if (c == '>' || c == '/' || static_cast<unsigned char>(c) <= ' ') return p;
    }
    return Nenhum;
}

// Cuts the text piece after piece in one pass (Texto: the text as SoMarcacaoXML leaves it, so that a document in
// a comment, a processing instruction or a CDATA section is no piece): each kind's next closing tag is searched again
// only once the cut has passed it, and a wrapper only between a piece's start and its document's end, so that a file of
// many documents costs what one reading of it costs.
class TCortador {
public:
    TCortador(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos) : FTexto(Texto), FTipos(Tipos) {
        for (const TTipoDocumentoXML& tipo : Tipos) FFechamentos.push_back(FechamentoDoElemento(Texto, tipo.Elemento));
    }

    // The end of the piece that starts at Inicio, npos when no document closes after it.
    size_t FimDaPeca(size_t Inicio) {
        TFechamentoXml fimDocumento;
        const TTipoDocumentoXML* tipo = nullptr;
        for (size_t i = 0; i < FTipos.size(); ++i) {
            if (FFechamentos[i].Inicio != Nenhum && FFechamentos[i].Inicio < Inicio)
                FFechamentos[i] = FechamentoDoElemento(FTexto, FTipos[i].Elemento, Inicio);
            if (FFechamentos[i].Inicio < fimDocumento.Inicio) {
                fimDocumento = FFechamentos[i];
                tipo = &FTipos[i];
            }
        }
        if (!tipo) return Nenhum;

        size_t aberturaProcessado = Nenhum;
        const char* processado = nullptr;
        for (const char* wrapper : tipo->Processados) {
            const size_t p = Abertura(FTexto, wrapper, Inicio, fimDocumento.Inicio);
            if (p < aberturaProcessado) {
                aberturaProcessado = p;
                processado = wrapper;
            }
        }
        if (processado) {
            const size_t fim = FechamentoDoElemento(FTexto, processado, fimDocumento.Inicio).Fim;
            if (fim != Nenhum) return fim;
        }
        return fimDocumento.Fim;
    }

private:
    const std::string& FTexto;
    std::span<const TTipoDocumentoXML> FTipos;
    std::vector<TFechamentoXml> FFechamentos;  // each kind's next closing tag
};

size_t SemBrancos(const std::string& Texto, size_t De) {
    while (De < Texto.size() && static_cast<unsigned char>(Texto[De]) <= ' ') ++De;
    return De;
}

}  // namespace

std::vector<std::string> PecasDocumentos(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                                         size_t Maximo) {
    std::vector<std::string> pecas;
    const std::string texto = DecodificarXMLUTF8(Texto);
    const std::string marcacao = SoMarcacaoXML(texto);
    TCortador cortador(marcacao, Tipos);
    for (size_t inicio = 0, fim = cortador.FimDaPeca(inicio); fim != Nenhum && pecas.size() < Maximo;
         inicio = SemBrancos(texto, fim), fim = cortador.FimDaPeca(inicio))
        pecas.push_back(texto.substr(inicio, fim - inicio));
    return pecas;
}

bool DocumentosUmAposOutro(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                           const std::function<bool(std::string_view)>& BemFormado) {
    const std::string marcacao = SoMarcacaoXML(Texto);
    TCortador cortador(marcacao, Tipos);
    size_t inicio = 0;
    bool algum = false;
    for (size_t fim = cortador.FimDaPeca(inicio); fim != Nenhum; fim = cortador.FimDaPeca(inicio)) {
        if (!BemFormado(std::string_view(Texto).substr(inicio, fim - inicio))) return false;
        inicio = SemBrancos(marcacao, fim);
        algum = true;
    }
    return algum && inicio == marcacao.size();
}

bool ArquivoComVariosDocumentos(const std::string& Arquivo, std::span<const TTipoDocumentoXML> Tipos) {
    std::error_code erro;
    return !Arquivo.empty() && std::filesystem::is_regular_file(Arquivo, erro) &&
           PecasDocumentos(LerArquivoTexto(Arquivo), Tipos).size() > 1;
}

size_t InicioDocumento(const std::string& Peca, std::span<const TTipoDocumentoXML> Tipos) {
    const std::string marcacao = SoMarcacaoXML(Peca);
    size_t inicio = std::string::npos;
    for (const TTipoDocumentoXML& t : Tipos) {
        inicio = std::min(inicio, Abertura(marcacao, t.Elemento));
        for (const char* wrapper : t.Processados) inicio = std::min(inicio, Abertura(marcacao, wrapper));
    }
    return inicio == std::string::npos ? 0 : inicio;
}
