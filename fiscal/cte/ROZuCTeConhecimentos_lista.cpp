// The CT-e document list: operations over every item, and the splitting of texts that hold several documents.

#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr const char* CRLF = "\r\n";

// A document kind: its element, and the two wrappers of its processed form.
struct TTipoDocumento {
    const char* Elemento;
    const char* Processados[2];
};

constexpr TTipoDocumento TiposDocumento[] = {
    {"CTeOS", {"cteOSProc", "procCTeOS"}},
    {"GTVe", {"GTVeProc", "procGTVe"}},
    {"CTe", {"cteProc", "procCTe"}},
};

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

// Length of the first document piece of Texto: through the closing tag of its processed wrapper when that
// wrapper opens before the first document closing tag, else through that document closing tag. 0 when Texto
// closes no document. The kind is the one whose document closing tag comes first.
size_t TamanhoPrimeiraPeca(const std::string& Texto) {
    const TTipoDocumento* tipo = nullptr;
    size_t fimDocumento = std::string::npos;
    for (const TTipoDocumento& t : TiposDocumento) {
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

// The document pieces of the text, in order: text before the first document (its declaration) belongs to the
// first piece; text after the last closing tag is ignored.
std::vector<std::string> Pecas(const std::string& Texto) {
    std::vector<std::string> pecas;
    std::string resto = DecodificarXMLUTF8(Texto);
    for (size_t tamanho = TamanhoPrimeiraPeca(resto); tamanho > 0; tamanho = TamanhoPrimeiraPeca(resto)) {
        pecas.push_back(resto.substr(0, tamanho));
        resto = Trim(resto.substr(tamanho));
    }
    return pecas;
}

}  // namespace

void TConhecimentos::GerarCTe() {
    for (Conhecimento& item : *this) item.GerarXML();
}

void TConhecimentos::Assinar() {
    for (Conhecimento& item : *this) item.Assinar();
}

void TConhecimentos::Validar() {
    for (Conhecimento& item : *this) item.Validar();
}

bool TConhecimentos::VerificarAssinatura(std::string& Erros) {
    Erros.clear();
    if (Empty()) {
        Erros = "Nenhum CTe carregado";
        return false;
    }
    bool valida = true;
    for (Conhecimento& item : *this) {
        if (item.VerificarAssinatura()) continue;
        Erros += item.ErroValidacao() + CRLF;
        valida = false;
    }
    return valida;
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& Erros) {
    Erros.clear();
    bool valida = true;
    for (Conhecimento& item : *this) {
        if (item.ValidarRegrasdeNegocios()) continue;
        Erros += item.ErroRegrasdeNegocios() + CRLF;
        valida = false;
    }
    return valida;
}

void TConhecimentos::Imprimir() {
    if (!Owner().DACTE()) throw EROZuCTeException("Componente DACTE não associado.");
    Owner().DACTE()->ImprimirDACTe(nullptr);
}

void TConhecimentos::ImprimirPDF() {
    if (!Owner().DACTE()) throw EROZuCTeException("Componente DACTE não associado.");
    Owner().DACTE()->ImprimirDACTePDF(nullptr);
}

// --- Loading ---

bool TConhecimentos::LoadFromString(const std::string& AXMLString, bool AGerarCTe) {
    for (const std::string& peca : Pecas(AXMLString)) {
        Conhecimento& item = Add();
        item.LerXML(peca);
        if (AGerarCTe) item.GerarXML();
    }
    return !Empty();
}

int TConhecimentos::ContarDocumentos(const std::string& Texto) { return static_cast<int>(Pecas(Texto).size()); }

bool TConhecimentos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe) {
    // A byte-order mark would stand before the first declaration and leave the first piece unreadable.
    const std::string conteudo = LerArquivoTexto(CaminhoArquivo);
    const int antes = Count();
    const bool carregou = LoadFromString(conteudo, AGerarCTe);
    if (carregou)
        for (int i = antes; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
    return carregou;
}

bool TConhecimentos::LoadFromStream(std::istream& AStream, bool AGerarCTe) {
    AStream.clear();
    AStream.seekg(0);
    const std::string conteudo{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
    return LoadFromString(conteudo, AGerarCTe);
}

// --- Saving ---

bool TConhecimentos::GravarXML(const std::string& PathNomeArquivo) {
    std::string pasta, nome, extensao;
    SepararNomeArquivo(PathNomeArquivo, pasta, nome, extensao);
    nome += extensao;
    // Every document to one file would leave only the last one in it.
    if (!nome.empty() && Count() > 1)
        throw EROZuCTeException("Não é possível gravar " + std::to_string(Count()) +
                                " CT-e no mesmo arquivo: " + PathNomeArquivo);
    for (Conhecimento& item : *this)
        if (!item.GravarXML(nome, pasta)) return false;
    return true;
}

}  // namespace cte
