// The searches of TLeitor: the texts it searches (cleaned of comments once per text), the cuts of rExtrai with
// the walk of repeated groups, and the field text of rCampo in the case-folded group.
#include <algorithm>
#include <cstring>

#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// First Agulha in Texto at or after De; npos when none. glibc's memmem is much faster than a character-wise
// search on markup, where the first character of every tag ("<") occurs everywhere.
size_t Buscar(std::string_view Texto, std::string_view Agulha, size_t De = 0) {
    if (De > Texto.size() || Agulha.size() > Texto.size() - De) return npos;
    if (Agulha.empty()) return De;
    const void* p = ::memmem(Texto.data() + De, Texto.size() - De, Agulha.data(), Agulha.size());
    return p ? static_cast<size_t>(static_cast<const char*>(p) - Texto.data()) : npos;
}

bool Branco(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view SemBrancosNoFim(std::string_view Texto) {
    while (!Texto.empty() && Branco(Texto.back())) Texto.remove_suffix(1);
    return Texto;
}

std::string_view SemBrancos(std::string_view Texto) {
    while (!Texto.empty() && Branco(Texto.front())) Texto.remove_prefix(1);
    return SemBrancosNoFim(Texto);
}

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

TLeitor::TFonte TLeitor::Fonte(int nivel) {
    if (nivel == 0) {
        // The document changes only when the caller gives another one: compared whole, cleaned once.
        if (GeracaoArquivo_ == 0 || Arquivo != ArquivoVisto_) {
            ArquivoVisto_ = Arquivo;
            ArquivoComComentarios_ = TemComentariosXML(ArquivoVisto_);
            ArquivoLimpo_ = ArquivoComComentarios_ ? RetirarComentariosXML(ArquivoVisto_) : std::string();
            GeracaoArquivo_ = ++Geracoes_;
            Nivel[0] = Arquivo;
        }
        return {ArquivoComComentarios_ ? ArquivoLimpo_ : ArquivoVisto_, GeracaoArquivo_};
    }
    // A slot holds what a cut put there (no comments), unless the caller replaced it.
    const std::string& texto = Nivel[nivel];
    TMarca& marca = Marcas_[nivel];
    if (marca.Dados == texto.data() && marca.Tamanho == texto.size()) return {texto, marca.Geracao};
    if (TemComentariosXML(texto)) {
        NivelLimpo_ = RetirarComentariosXML(texto);
        marca = {};
        return {NivelLimpo_, ++Geracoes_};
    }
    marca = {texto.data(), texto.size(), ++Geracoes_};
    return {texto, marca.Geracao};
}

void TLeitor::GuardarNivel(int nivel, std::string_view Texto) {
    Nivel[nivel].assign(Texto);
    Marcas_[nivel] = {Nivel[nivel].data(), Nivel[nivel].size(), ++Geracoes_};
}

// Where item `item` starts: each item before it is skipped up to just past the next "</T1>" (or, with none
// left, by the tag's length plus two). The walk goes on from the previous item when it is the next one on the
// same source, so items 1 to n cost one pass.
size_t TLeitor::InicioDoItem(int nivel, const TFonte& F, const std::string& T0, const std::string& T1, int item) {
    TCursor& c = Cursores_[nivel];
    const bool continua = item > 1 && c.Item > 0 && c.Item <= item && c.Geracao == F.Geracao &&
                          c.Dados == F.Texto.data() && c.Tamanho == F.Texto.size() && c.TagInicio == T0 &&
                          c.TagFim == T1;
    int atual = continua ? c.Item : 1;
    size_t pos = continua ? c.Posicao : 0;
    const std::string fecha = "</" + T1 + ">";
    for (; atual < item && pos < F.Texto.size(); ++atual) {
        const size_t p = Buscar(F.Texto, fecha, pos);
        pos = p != npos ? p + fecha.size() : std::min(F.Texto.size(), pos + T1.size() + 2);
    }
    c = {T0, T1, F.Geracao, F.Texto.data(), F.Texto.size(), item, pos};
    return pos;
}

std::string TLeitor::rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim, int item) {
    Grupo.clear();
    if (nivel < 1 || nivel > 10) return "";
    const std::string T0 = Trim(TagInicio);
    std::string T1 = Trim(TagFim);
    if (T1.empty()) T1 = T0;
    if (T0.empty()) return "";

    const TFonte fonte = Fonte(nivel - 1);
    std::string_view S = fonte.Texto.substr(InicioDoItem(nivel, fonte, T0, T1, std::max(item, 1)));
    const std::string fechaCompleto = "</" + T1 + ">", fechaPrefixo = "</" + T1 + ":";

    // Only the text up to the first closing tag (and one character beyond) can hold the group's start.
    size_t fecha = Buscar(S, fechaCompleto);
    if (fecha == npos) fecha = Buscar(S, fechaPrefixo);
    S = S.substr(0, fecha != npos ? fecha + T1.size() + 4 : T1.size() + 3);

    size_t abre = npos;
    for (const char* sufixo : {">", " ", ":"}) {
        abre = Buscar(S, "<" + T0 + sufixo);
        if (abre != npos) break;
    }
    if (abre == npos) return "";
    S.remove_prefix(abre);

    size_t fim = Buscar(S, fechaCompleto);
    if (fim != npos) {
        fim += fechaCompleto.size();
    } else {
        fim = Buscar(S, fechaPrefixo);
        // A prefixed closing tag ends at its ">"; a start with no closing tag at all is no group.
        if (fim != npos) fim = S.find('>', fim);
        if (fim == npos) return "";
        ++fim;
    }
    const std::string_view resultado = SemBrancosNoFim(S.substr(0, fim));
    GuardarNivel(nivel, resultado);
    Grupo.assign(resultado);
    return Grupo;
}

std::string TLeitor::rExtrai(int nivel, const TGrupoLayout& Grupo, int item) {
    return rExtrai(nivel, Grupo.TAG, "", item);
}

std::string_view TLeitor::GrupoPesquisavel() {
    // Compared whole: the caller may have put any text into Grupo since.
    if (!GrupoConhecido_ || Grupo != GrupoVisto_) {
        GrupoVisto_ = Grupo;
        GrupoComComentarios_ = TemComentariosXML(GrupoVisto_);
        GrupoLimpo_ = GrupoComComentarios_ ? RetirarComentariosXML(GrupoVisto_) : std::string();
        GrupoConhecido_ = true;
        MaiusculoPronto_ = false;
    }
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
    // Case is folded in ASCII only, so positions in the folded text hold in the group.
    const std::string_view G = GrupoMaiusculo();
    const std::string_view grupo = GrupoPesquisavel();
    const std::string fechamento = "</" + T + ">";
    const size_t a = Buscar(G, "<" + T + ">");
    const size_t A = a == npos ? 0 : a + 1;  // 1-based, 0 when absent
    size_t L;
    if (!Trim(TAGparada).empty()) {
        const size_t p = Buscar(G, "<" + UpperCase(Trim(TAGparada)) + ">");
        L = p == npos ? A : p + 1;
    } else {
        const size_t p = Buscar(G, fechamento);
        L = p == npos ? 0 : p + 1;
    }
    if (L < A) return "";

    size_t inicio;  // 0-based
    if (A > 0) {
        inicio = a + T.size() + 2;
    } else {
        // An opening tag with attributes: the text starts after the last ">" before the limit.
        const size_t ultimo = L > 1 ? G.rfind('>', L - 2) : npos;
        inicio = ultimo == npos ? 0 : ultimo + 1;
    }
    const size_t fim = Buscar(G, fechamento);
    if (fim == npos || fim < inicio) return "";
    return std::string(SemBrancos(grupo.substr(inicio, fim - inicio)));
}
