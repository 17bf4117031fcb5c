// The searches of TLeitor: the texts it searches (cleaned of comments once per text), the cuts of rExtrai with
// the walk of repeated groups, and the field text of rCampo. Cuts from the document and fields of groups cut
// from it are found through the document's tag index; a text the caller put into a slot or into Grupo is
// searched as it stands.
#include <algorithm>
#include <cstring>

#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t SemPosicao = std::string_view::npos;
using Tipo = TIndiceTags::Tipo;

// First Agulha in Texto at or after De; SemPosicao when none.
size_t Buscar(std::string_view Texto, std::string_view Agulha, size_t De = 0) {
    if (De > Texto.size() || Agulha.size() > Texto.size() - De) return SemPosicao;
    if (Agulha.empty()) return De;
    const void* p = ::memmem(Texto.data() + De, Texto.size() - De, Agulha.data(), Agulha.size());
    return p ? static_cast<size_t>(static_cast<const char*>(p) - Texto.data()) : SemPosicao;
}

std::string Padrao(Tipo Tipo, std::string_view Nome, char Fim) {
    return (Tipo == Tipo::Fechamento ? "</" : "<") + std::string(Nome) + Fim;
}

bool Branco(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view SemBrancosNoFim(std::string_view Texto) {
    while (!Texto.empty() && Branco(Texto.back())) Texto.remove_suffix(1);
    return Texto;
}

std::string_view SemBrancosNasPontas(std::string_view Texto) {
    while (!Texto.empty() && Branco(Texto.front())) Texto.remove_prefix(1);
    return SemBrancosNoFim(Texto);
}

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

TLeitor::TFonte TLeitor::Fonte(int nivel) {
    if (nivel == 0) {
        // The document changes only when the caller gives another one: compared whole, cleaned once.
        if (!ArquivoVisto_ || (DocumentoAssumido_ ? !Arquivo.empty() : Arquivo != *ArquivoVisto_)) {
            NovoDocumento(std::make_shared<const std::string>(Arquivo));
            DocumentoAssumido_ = false;
        }
        return {Documento_, nullptr, 0, Documento_->size(), 0, GeracaoArquivo_};
    }
    // A slot holds what a cut left there or what the caller put there (Definir leaves the latter unnumbered).
    TFonte& slot = Nivel.Trechos_[nivel];
    if (slot.Geracao == 0) slot.Geracao = ++Geracoes_;
    return slot;
}

void TLeitor::AssumirDocumento(std::shared_ptr<const std::string> Texto) {
    Arquivo = std::string();
    NovoDocumento(Texto ? std::move(Texto) : std::make_shared<const std::string>());
    DocumentoAssumido_ = true;
}

void TLeitor::NovoDocumento(std::shared_ptr<const std::string> Texto) {
    ArquivoVisto_ = std::move(Texto);
    Documento_ = !TextoCanonicoXML(*ArquivoVisto_)
                     ? std::make_shared<const std::string>(RetirarComentariosXML(*ArquivoVisto_))
                     : ArquivoVisto_;
    GeracaoArquivo_ = ++Geracoes_;
    LerNoLugar_ = false;
}

const TIndiceTags& TLeitor::Indice() {
    // Rebuilt for another document.
    if (GeracaoIndice_ != GeracaoArquivo_ || Indice_.Texto().data() != Documento().data()) {
        Indice_.Construir(Documento());
        GeracaoIndice_ = GeracaoArquivo_;
    }
    return Indice_;
}

size_t TLeitor::BuscarTag(const TFonte& F, Tipo Tipo, const TIndiceTags::TNome& Nome, char Fim, size_t De, size_t Ate) {
    Ate = std::min(Ate, F.Texto().size());
    if (De > Ate) return SemPosicao;
    if (F.Origem != SemPosicao && Nome.Indexavel()) {
        const size_t p = Indice().Buscar(Tipo, Nome, Fim, F.Origem + De, F.Origem + Ate, false);
        return p == SemPosicao ? SemPosicao : p - F.Origem;
    }
    return Buscar(F.Texto().substr(0, Ate), Padrao(Tipo, Nome.Texto(), Fim), De);
}

// Where item `item` starts: each item before it is skipped up to just past the next "</T1>" (or, with none
// left, by the tag's length plus two). The walk goes on from the previous item when it is the next one on the
// same source, so items 1 to n cost one pass.
size_t TLeitor::InicioDoItem(int nivel, const TFonte& F, const std::string& T0, const TIndiceTags::TNome& T1,
                             int item) {
    TCursor& c = Cursores_[nivel];
    const bool continua = item > 1 && c.Item > 0 && c.Item <= item && c.Geracao == F.Geracao &&
                          c.Dados == F.Texto().data() && c.Tamanho == F.Texto().size() && c.TagInicio == T0 &&
                          c.TagFim == T1.Texto();
    int atual = continua ? c.Item : 1;
    size_t pos = continua ? c.Posicao : 0;
    size_t conhecido = continua ? c.Fecha : SemPosicao;
    for (; atual < item && pos < F.Texto().size(); ++atual) {
        const size_t p =
            conhecido != SemPosicao ? conhecido : BuscarTag(F, Tipo::Fechamento, T1, '>', pos, F.Texto().size());
        conhecido = SemPosicao;
        pos = p != SemPosicao ? p + T1.Texto().size() + 3 : std::min(F.Texto().size(), pos + T1.Texto().size() + 2);
    }
    c = {T0,
         std::string(T1.Texto()),
         F.Geracao,
         F.Texto().data(),
         F.Texto().size(),
         item,
         pos,
         atual == item ? conhecido : SemPosicao};
    return pos;
}

bool TLeitor::Cortar(int nivel, const std::string& TagInicio, const std::string& TagFim, int item) {
    if (nivel < 1 || nivel > 10) return false;
    const std::string T0 = Trim(TagInicio);
    std::string T1 = Trim(TagFim);
    if (T1.empty()) T1 = T0;
    if (T0.empty()) return false;

    const TFonte F = Fonte(nivel - 1);
    const std::string_view texto = F.Texto();
    const size_t tamanho = texto.size();
    const TIndiceTags::TNome nome0(T0), nome1(T1);
    const size_t inicio = InicioDoItem(nivel, F, T0, nome1, std::max(item, 1));

    // Only the text up to the first closing tag (and one character beyond) can hold the group's start.
    size_t fecha = BuscarTag(F, Tipo::Fechamento, nome1, '>', inicio, tamanho);
    Cursores_[nivel].Fecha = fecha;  // where the next item's walk goes on
    if (fecha == SemPosicao) fecha = BuscarTag(F, Tipo::Fechamento, nome1, ':', inicio, tamanho);
    const size_t janela = std::min(tamanho, fecha != SemPosicao ? fecha + T1.size() + 4 : inicio + T1.size() + 3);

    // A start tag without attributes first, then one whose name ends at any XML white space, then at a ":".
    static constexpr std::string_view Fins[] = {">", " \t\n\r", ":"};
    size_t abre = SemPosicao;
    for (std::string_view fins : Fins) {
        for (char fim : fins) abre = std::min(abre, BuscarTag(F, Tipo::Abertura, nome0, fim, inicio, janela));
        if (abre != SemPosicao) break;
    }
    if (abre == SemPosicao) return false;

    size_t final = BuscarTag(F, Tipo::Fechamento, nome1, '>', abre, janela);
    if (final != SemPosicao) {
        final += T1.size() + 3;
    } else {
        // A prefixed closing tag ends at its ">"; a start with no closing tag at all is no group.
        final = BuscarTag(F, Tipo::Fechamento, nome1, ':', abre, janela);
        if (final != SemPosicao) final = texto.substr(0, janela).find('>', final);
        if (final == SemPosicao) return false;
        ++final;
    }
    const std::string_view resultado = SemBrancosNoFim(texto.substr(abre, final - abre));
    const size_t origem = F.Origem == SemPosicao ? SemPosicao : F.Origem + abre;
    GrupoNoLugar_ = Nivel.Trechos_[nivel] = {F.Dono, nullptr, F.Inicio + abre, resultado.size(), origem, ++Geracoes_};
    // A group cut from the document is known by where it lies there.
    GrupoOrigem_ = origem;
    GrupoTamanho_ = resultado.size();
    GrupoGeracao_ = GeracaoArquivo_;
    GrupoEhArquivo_ = false;
    GrupoComComentarios_ = false;
    GrupoConhecido_ = true;
    MaiusculoPronto_ = false;
    return true;
}

const std::string& TLeitor::rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim, int item) {
    Grupo.clear();
    LerNoLugar_ = false;
    if (!Cortar(nivel, TagInicio, TagFim, item)) return Grupo;
    Grupo.assign(GrupoNoLugar_.Texto());
    // Any other group is kept as a copy, to tell whether the caller has changed it.
    if (GrupoOrigem_ == SemPosicao) GrupoVisto_ = Grupo;
    return Grupo;
}

bool TLeitor::rExtraiNoLugar(int nivel, const std::string& Tag) {
    Grupo.clear();
    LerNoLugar_ = Cortar(nivel, Tag, "", 1);
    return LerNoLugar_;
}

const std::string& TLeitor::rExtrai(int nivel, const TGrupoLayout& Grupo, int item) {
    return rExtrai(nivel, Grupo.TAG, "", item);
}

std::string_view TLeitor::GrupoPesquisavel() {
    if (LerNoLugar_) {
        if (Grupo.empty() && GrupoGeracao_ == GeracaoArquivo_) return GrupoNoLugar_.Texto();
        // The caller gave Grupo a text (or another document was taken): the cut is no longer the group.
        LerNoLugar_ = false;
        GrupoConhecido_ = false;
        GrupoOrigem_ = SemPosicao;
    }
    // Compared whole, with the document where it lies there: the caller may have put any text into Grupo since.
    bool inalterado;
    if (GrupoOrigem_ != SemPosicao && GrupoGeracao_ == GeracaoArquivo_)
        inalterado =
            GrupoEhArquivo_ ? Grupo == *ArquivoVisto_ : Grupo == Documento().substr(GrupoOrigem_, GrupoTamanho_);
    else
        inalterado = GrupoConhecido_ && GrupoOrigem_ == SemPosicao && Grupo == GrupoVisto_;
    if (!inalterado) {
        GrupoConhecido_ = true;
        MaiusculoPronto_ = false;
        GrupoComComentarios_ = false;
        GrupoEhArquivo_ = false;
        GrupoOrigem_ = SemPosicao;
        // Readers often search the whole document as a group: it is the document already searched.
        if ((!DocumentoAssumido_ || !Arquivo.empty()) && Grupo.size() == Arquivo.size() && Grupo == Arquivo) {
            Fonte(0);
            GrupoEhArquivo_ = true;
            GrupoOrigem_ = 0;
            GrupoTamanho_ = Documento().size();
            GrupoGeracao_ = GeracaoArquivo_;
        } else {
            GrupoVisto_ = Grupo;
            GrupoComComentarios_ = !TextoCanonicoXML(GrupoVisto_);
            GrupoLimpo_ = GrupoComComentarios_ ? RetirarComentariosXML(GrupoVisto_) : std::string();
        }
    }
    if (GrupoOrigem_ != SemPosicao) return Documento().substr(GrupoOrigem_, GrupoTamanho_);
    return GrupoComComentarios_ ? GrupoLimpo_ : GrupoVisto_;
}

std::string_view TLeitor::GrupoMaiusculo() {
    const std::string_view grupo = GrupoPesquisavel();
    if (!MaiusculoPronto_) {
        GrupoMaiusculo_.resize(grupo.size());
        std::transform(grupo.begin(), grupo.end(), GrupoMaiusculo_.begin(), Maiuscula);
        MaiusculoPronto_ = true;
    }
    return GrupoMaiusculo_;
}

std::string TLeitor::TextoDoCampo(const std::string& T, const std::string& TAGparada) {
    const std::string_view grupo = GrupoPesquisavel();
    const std::string parada = UpperCase(Trim(TAGparada));
    // Names are compared without case (ASCII only, so positions hold): through the document's index when the
    // group is a part of it, else in the group folded to upper case.
    const TIndiceTags::TNome nome(T), nomeParada(parada);
    const bool indexado = GrupoOrigem_ != SemPosicao && nome.Indexavel() && (parada.empty() || nomeParada.Indexavel());
    const std::string_view G = indexado ? grupo : GrupoMaiusculo();
    const auto buscar = [&](Tipo Tipo, const TIndiceTags::TNome& Nome, char Fim, size_t De) -> size_t {
        if (!indexado) return Buscar(G, Padrao(Tipo, Nome.Texto(), Fim), De);
        const size_t p = Indice().Buscar(Tipo, Nome, Fim, GrupoOrigem_ + De, GrupoOrigem_ + grupo.size(), true);
        return p == SemPosicao ? SemPosicao : p - GrupoOrigem_;
    };
    // The text searched writes a start tag as "<NAME>", "<NAME/>" or, with attributes, "<NAME " (XmlComentarios.h).
    const auto abertura = [&](const TIndiceTags::TNome& Nome) {
        return std::min({buscar(Tipo::Abertura, Nome, '>', 0), buscar(Tipo::Abertura, Nome, '/', 0),
                         buscar(Tipo::Abertura, Nome, ' ', 0)});
    };

    const size_t a = abertura(nome);
    if (a == SemPosicao) return "";
    if (!parada.empty() && abertura(nomeParada) < a) return "";
    // No ">" stands inside a start tag of the text searched: the first one after the name ends it.
    const size_t fimDaAbertura = grupo.find('>', a);
    if (fimDaAbertura == SemPosicao || grupo[fimDaAbertura - 1] == '/') return "";
    const size_t fim = buscar(Tipo::Fechamento, nome, '>', fimDaAbertura + 1);
    if (fim == SemPosicao) return "";
    return std::string(SemBrancosNasPontas(grupo.substr(fimDaAbertura + 1, fim - fimDaAbertura - 1)));
}
