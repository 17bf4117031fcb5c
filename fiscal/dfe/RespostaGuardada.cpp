#include "fiscal/dfe/RespostaGuardada.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/dfe/XmlExterno_libxml2.h"
#include "fiscal/xml/EventoLayout.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace {

using TElementos = std::vector<const xmlNode*>;

// An element of a layout's namespace, or of none, whatever its prefix.
bool DoLeiaute(const xmlNode* No) {
    return No && No->type == XML_ELEMENT_NODE && (!No->ns || NamespaceDeLeiaute(No->ns->href));
}

std::string_view NomeDe(const xmlNode* No) { return reinterpret_cast<const char*>(No->name); }

bool EhElemento(const xmlNode* No, std::string_view Nome) { return DoLeiaute(No) && NomeDe(No) == Nome; }

// The elements named Nome of the tree of No, No included, in document order (the parse holds its depth to the
// library's limit).
void Juntar(const xmlNode* No, std::string_view Nome, TElementos& Achados) {
    if (EhElemento(No, Nome)) Achados.push_back(No);
    for (const xmlNode* filho = No->children; filho; filho = filho->next)
        if (filho->type == XML_ELEMENT_NODE) Juntar(filho, Nome, Achados);
}

TElementos Elementos(const xmlNode* No, std::string_view Nome) {
    TElementos achados;
    Juntar(No, Nome, achados);
    return achados;
}

// The first child element Nome of No; null when there is none.
const xmlNode* Filho(const xmlNode* No, std::string_view Nome) {
    for (const xmlNode* filho = No->children; filho; filho = filho->next)
        if (EhElemento(filho, Nome)) return filho;
    return nullptr;
}

// The text of the first child element Nome of No, as XML reads it (character data and CDATA, no comment), without
// the blanks around it; nullopt when there is none.
std::optional<std::string> TextoDoFilho(const xmlNode* No, std::string_view Nome) {
    const xmlNode* filho = Filho(No, Nome);
    if (!filho) return std::nullopt;
    const XmlCharPtr texto(xmlNodeGetContent(filho));
    return Trim(texto ? reinterpret_cast<const char*>(texto.get()) : "");
}

// The key the answer No names, whichever stack's tag carries it.
std::string ChaveDaResposta(const xmlNode* No) {
    for (const char* tag : {"chCTe", "chMDFe", "chNFe"})
        if (const auto chave = TextoDoFilho(No, tag)) return *chave;
    return {};
}

// The status and protocol of the answer No of key Chave, given in the environment Ambiente (its tpAmb, as the
// layouts write it), when its status is one of Aceitos and it carries a number.
std::optional<TRespostaGuardada> Registro(const xmlNode* No, const std::string& Chave, const std::string& Ambiente,
                                          std::initializer_list<int> Aceitos) {
    TRespostaGuardada resposta;
    resposta.nProt = TextoDoFilho(No, "nProt").value_or("");
    if (ChaveDaResposta(No) != Chave || TextoDoFilho(No, "tpAmb") != Ambiente || resposta.nProt.empty() ||
        !TentarTextoParaInteiro(TextoDoFilho(No, "cStat").value_or(""), resposta.cStat) ||
        std::ranges::find(Aceitos, resposta.cStat) == Aceitos.end())
        return std::nullopt;
    return resposta;
}

// Every document the file holds (CTe, MDFe or NFe, by the Id of its infCte, infMDFe or infNFe) is the key's, issued
// in the environment Ambiente (its ide's tpAmb), and there is one: a protocol joined to another document is no
// authorization of it.
bool SoDocumentoDaChave(const xmlNode* Raiz, const std::string& Chave, const std::string& Ambiente) {
    struct TDocumento {
        const char *Elemento, *Grupo;
    };
    bool algum = false;
    for (const auto& [elemento, grupo] : {TDocumento{"CTe", "infCte"}, {"MDFe", "infMDFe"}, {"NFe", "infNFe"}})
        for (const xmlNode* documento : Elementos(Raiz, elemento)) {
            const xmlNode* dados = Filho(documento, grupo);
            const XmlCharPtr id(dados ? xmlGetNoNsProp(dados, reinterpret_cast<const xmlChar*>("Id")) : nullptr);
            if (!id || reinterpret_cast<const char*>(id.get()) != elemento + Chave) return false;
            const xmlNode* ide = Filho(dados, "ide");
            if (!ide || TextoDoFilho(ide, "tpAmb") != Ambiente) return false;
            algum = true;
        }
    return algum;
}

std::optional<TRespostaGuardada> Autorizacao(const xmlNode* Raiz, const TRespostaEsperada& Esperada) {
    const std::string ambiente = TipoAmbienteToStr(Esperada.Ambiente);
    if (!SoDocumentoDaChave(Raiz, Esperada.Chave, ambiente)) return std::nullopt;
    for (const xmlNode* protocolo : Elementos(Raiz, "infProt"))
        if (auto resposta = Registro(protocolo, Esperada.Chave, ambiente, {100, 150})) return resposta;
    return std::nullopt;
}

// Whether infEvento No stands under the element of an answer (retEventoCTe, retEvento, retEventoMDFe) or of a
// request (eventoCTe, evento, eventoMDFe).
bool SobElemento(const xmlNode* No, std::string_view Inicio) {
    return DoLeiaute(No->parent) && NomeDe(No->parent).starts_with(Inicio);
}

// Whether infEvento No is of Evento's type and sequence.
bool DoTipoESequencia(const xmlNode* No, const TRespostaEsperada& Evento) {
    int32_t sequencia = 0;
    return TextoDoFilho(No, "tpEvento") == Evento.TipoEvento &&
           TentarTextoParaInteiro(TextoDoFilho(No, "nSeqEvento").value_or(""), sequencia) &&
           sequencia == Evento.Sequencia;
}

// The authorization the request's infEvento No names: the nProt of its detEvento, or of the event's own group there
// (a CT-e's evCancCTe, an MDF-e's evEncMDFe); empty when it names none.
std::string ProtocoloDoPedido(const xmlNode* No) {
    const xmlNode* detalhe = Filho(No, "detEvento");
    if (!detalhe) return {};
    if (const auto protocolo = TextoDoFilho(detalhe, "nProt")) return *protocolo;
    for (const xmlNode* grupo = detalhe->children; grupo; grupo = grupo->next)
        if (DoLeiaute(grupo))
            if (const auto protocolo = TextoDoFilho(grupo, "nProt")) return *protocolo;
    return {};
}

// The answer's infEvento stands under retEventoCTe, retEvento or retEventoMDFe; the request's under eventoCTe,
// evento or eventoMDFe. A request of the key made in another environment makes the file no answer of this one; with
// ProtocoloDoDocumento, so does a request of the event naming another authorization, or none of the event in it.
std::optional<TRespostaGuardada> RegistroDoEvento(const xmlNode* Raiz, const TRespostaEsperada& Evento) {
    const std::string ambiente = TipoAmbienteToStr(Evento.Ambiente);
    const TElementos grupos = Elementos(Raiz, "infEvento");
    bool documentoNomeado = Evento.ProtocoloDoDocumento.empty();
    for (const xmlNode* pedido : grupos) {
        if (!SobElemento(pedido, "evento") || ChaveDaResposta(pedido) != Evento.Chave) continue;
        if (TextoDoFilho(pedido, "tpAmb") != ambiente) return std::nullopt;
        if (Evento.ProtocoloDoDocumento.empty() || !DoTipoESequencia(pedido, Evento)) continue;
        if (ProtocoloDoPedido(pedido) != Evento.ProtocoloDoDocumento) return std::nullopt;
        documentoNomeado = true;
    }
    if (!documentoNomeado) return std::nullopt;
    for (const xmlNode* resultado : grupos) {
        if (!SobElemento(resultado, "retEvento") || !DoTipoESequencia(resultado, Evento)) continue;
        auto resposta = Registro(resultado, Evento.Chave, ambiente, {134, 135, 136});
        if (resposta && !(Evento.SoVinculado && resposta->cStat == 136)) return resposta;
    }
    return std::nullopt;
}

TpcnTipoAmbiente OutroAmbiente(TpcnTipoAmbiente Ambiente) {
    return Ambiente == taProducao ? taHomologacao : taProducao;
}

// Nome with "-" and Protocolo before its first "-".
std::string NomeComProtocolo(const std::string& Nome, const std::string& Protocolo) {
    const size_t traco = Nome.find('-');
    return traco == std::string::npos ? Nome + "-" + Protocolo
                                      : Nome.substr(0, traco) + "-" + Protocolo + Nome.substr(traco);
}

// The folder of a folder's answers set aside, and the mark it holds once the answers set aside under the former names
// have their places there (NomesAnterioresNoLugar).
constexpr const char* Afastadas = "A_PARTE";
constexpr const char* MarcaNomesAnteriores = ".nomes-anteriores";

bool SoDigitos(std::string_view Texto) {
    return !Texto.empty() && std::ranges::all_of(Texto, [](char c) { return c >= '0' && c <= '9'; });
}

// Where the answers written under Nome in Pasta are set aside: A_PARTE/<Nome up to its first "-">.
fs::path PastaAParte(const fs::path& Pasta, std::string_view Nome) {
    return Pasta / Afastadas / Nome.substr(0, Nome.find('-'));
}

// Whether Arquivo is a name the program set answers aside under beside the others, before they had a place aside:
// an access key or an event's Id (44 digits or letters at least, the letters of an alphanumeric CNPJ), "-", the
// protocol's digits, then the end or "-".
bool NomeAnterior(std::string_view Arquivo) {
    constexpr size_t CaracteresDaChave = 44;
    const size_t traco = Arquivo.find('-');
    if (traco == std::string_view::npos || traco < CaracteresDaChave ||
        !std::ranges::all_of(Arquivo.substr(0, traco),
                             [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return false;
    const std::string_view resto = Arquivo.substr(traco + 1);
    return SoDigitos(resto.substr(0, resto.find('-')));
}

// Nome as a second name of the file Arquivo, made when missing: a link to it, or a copy where the disk makes no links.
bool OutroNome(const fs::path& Arquivo, const fs::path& Nome) {
    std::error_code erro;
    fs::create_directories(Nome.parent_path(), erro);
    if (erro) return false;
    if (fs::exists(Nome, erro) || erro) return !erro;
    fs::create_hard_link(Arquivo, Nome, erro);
    if (!erro) return true;
    try {
        CopiarArquivo(Arquivo.string(), Nome.string());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives each answer set aside under a former name in Pasta its place aside as well (OutroNome), once for the folder:
// the mark then left spares every later lookup the listing. False while Pasta may hold such an answer without a
// place aside; a folder that does not exist holds none.
bool NomesAnterioresNoLugar(const fs::path& Pasta) {
    std::error_code erro;
    const fs::path marca = Pasta / Afastadas / MarcaNomesAnteriores;
    if (fs::exists(marca, erro)) return true;
    if (!fs::is_directory(Pasta, erro)) return !erro;
    bool todos = true;
    for (fs::directory_iterator i(Pasta, erro), fim; !erro && i != fim; i.increment(erro)) {
        const std::string nome = i->path().filename().string();
        std::error_code tipo;
        if (NomeAnterior(nome) && i->is_regular_file(tipo))
            todos = OutroNome(i->path(), PastaAParte(Pasta, nome) / nome) && todos;
    }
    if (erro || !todos) return false;
    try {
        GravarArquivoAtomico(marca.string(),
                             "As respostas da SEFAZ guardadas à parte nesta pasta, com o protocolo "
                             "no nome, têm também o seu lugar aqui.\n");
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The files of Pasta under a name an answer written under Nome may have, in the order of their names.
std::vector<fs::path> ArquivosSobONome(const fs::path& Pasta, const std::string& Nome) {
    std::vector<fs::path> arquivos;
    std::error_code erro;
    for (fs::directory_iterator i(Pasta, erro), fim; !erro && i != fim; i.increment(erro))
        if (NomeDeRespostaGuardada(i->path().filename().string(), Nome)) arquivos.push_back(i->path());
    std::ranges::sort(arquivos);
    return arquivos;
}

}  // namespace

std::optional<TRespostaGuardada> RespostaGuardada(const std::string& Arquivo, const TRespostaEsperada& Esperada) {
    std::error_code erro;
    if (Arquivo.empty() || Esperada.Chave.empty() || !std::filesystem::is_regular_file(Arquivo, erro)) return {};
    try {
        const DocPtr documento = LerXmlSeguro(LerArquivoXMLExterno(Arquivo), Arquivo, TamanhoMaximoXMLExterno);
        const xmlNode* raiz = documento ? xmlDocGetRootElement(documento.get()) : nullptr;
        if (!raiz) return {};
        auto resposta = Esperada.TipoEvento.empty() ? Autorizacao(raiz, Esperada) : RegistroDoEvento(raiz, Esperada);
        if (resposta) resposta->Arquivo = Arquivo;
        return resposta;
    } catch (const std::exception&) {
        return {};
    }
}

std::string NomeEventoProcessado(const TRespostaEsperada& Evento, const std::string& Sufixo) {
    return SomenteDigitos(IdDoEvento(Evento.TipoEvento, Evento.Chave, Evento.Sequencia)) + Sufixo;
}

bool NomeDeRespostaGuardada(const std::string& Arquivo, const std::string& Nome) {
    if (SameText(Arquivo, Nome)) return true;
    if (Arquivo.size() < Nome.size() + 2) return false;
    const std::string_view nome(Nome), arquivo(Arquivo);
    const size_t traco = std::min(nome.find('-'), nome.size());
    const std::string_view depois = nome.substr(traco);
    const std::string_view protocolo = arquivo.substr(traco + 1, arquivo.size() - nome.size() - 1);
    return SameText(arquivo.substr(0, traco), nome.substr(0, traco)) && arquivo[traco] == '-' && SoDigitos(protocolo) &&
           SameText(arquivo.substr(arquivo.size() - depois.size()), depois);
}

std::optional<TRespostaGuardada> RespostaGuardadaSobONome(const std::string& Arquivo,
                                                          const TRespostaEsperada& Esperada) {
    if (auto resposta = RespostaGuardada(Arquivo, Esperada)) return resposta;
    const fs::path caminho(Arquivo);
    const fs::path pasta = caminho.parent_path();
    const std::string nome = caminho.filename().string();
    std::vector<fs::path> outros;
    if (!NomesAnterioresNoLugar(pasta))
        for (const fs::path& outro : ArquivosSobONome(pasta, nome))
            if (outro != caminho) outros.push_back(outro);
    std::ranges::copy(ArquivosSobONome(PastaAParte(pasta, nome), nome), std::back_inserter(outros));
    for (const fs::path& outro : outros)
        if (auto resposta = RespostaGuardada(outro.string(), Esperada)) return resposta;
    return std::nullopt;
}

std::optional<TRespostaGuardada> EventoGuardadoNaPasta(const std::string& Pasta, const TRespostaEsperada& Evento,
                                                       const std::string& Sufixo) {
    const std::string nome = NomeEventoProcessado(Evento, Sufixo);
    std::error_code erro;
    for (fs::recursive_directory_iterator i(Pasta, erro), fim; !erro && i != fim; i.increment(erro)) {
        if (!NomeDeRespostaGuardada(i->path().filename().string(), nome)) continue;
        if (auto resposta = RespostaGuardada(i->path().string(), Evento)) return resposta;
    }
    return std::nullopt;
}

std::string ArquivoSemSobrepor(const std::string& Pasta, const std::string& Nome, const TRespostaEsperada& Evento,
                               const std::string& NovoProtocolo) {
    for (const TpcnTipoAmbiente ambiente : {Evento.Ambiente, OutroAmbiente(Evento.Ambiente)}) {
        TRespostaEsperada esperada = Evento;
        esperada.Ambiente = ambiente;
        const auto guardado = RespostaGuardada(Pasta + Nome, esperada);
        if (guardado && (guardado->nProt != NovoProtocolo || ambiente != Evento.Ambiente))
            return (PastaAParte(Pasta, Nome) / NomeComProtocolo(Nome, NovoProtocolo)).string();
    }
    return Pasta + Nome;
}

bool AfastarRespostaDeOutroAmbiente(const std::string& Arquivo, const TRespostaEsperada& Esperada) {
    TRespostaEsperada outra = Esperada;
    outra.Ambiente = OutroAmbiente(Esperada.Ambiente);
    const auto guardada = RespostaGuardada(Arquivo, outra);
    if (!guardada) return false;
    const fs::path caminho(Arquivo);
    const std::string nome = caminho.filename().string();
    const fs::path lugar = PastaAParte(caminho.parent_path(), nome);
    const fs::path aparte = lugar / NomeComProtocolo(nome, guardada->nProt);
    std::error_code erro;
    fs::create_directories(lugar, erro);
    if (!erro) fs::rename(caminho, aparte, erro);
    if (erro)
        throw EROZuException("O arquivo " + Arquivo + " guarda a resposta da SEFAZ no ambiente de " +
                             (outra.Ambiente == taProducao ? "produção" : "homologação") + " (protocolo " +
                             guardada->nProt + ") e não pôde ser guardado à parte como " + aparte.string() + ": " +
                             erro.message());
    return true;
}
