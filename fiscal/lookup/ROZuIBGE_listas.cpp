// The records and lists of the localities lookup: cache lines, ordering, searching and the service's JSON.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "fiscal/lookup/ROZuIBGE.h"
#include "platform/rtl/TextUtil.h"

namespace {

using nlohmann::ordered_json;

// Empty fields are kept, so n bars give n + 1 fields: "35|SP|" yields three, the last one empty.
// The field counts checked by the SetAsString methods rely on this.
std::vector<std::string> Campos(const std::string& Linha) {
    std::vector<std::string> campos;
    size_t inicio = 0;
    for (;;) {
        const size_t barra = Linha.find('|', inicio);
        campos.push_back(Linha.substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio));
        if (barra == std::string::npos) return campos;
        inicio = barra + 1;
    }
}

// Whole decimal numbers only; anything else is refused.
bool LerInteiro(const std::string& Texto, int& Valor) {
    const std::string t = Trim(Texto);
    // from_chars stops at the first character it cannot use, so comparing fim with the end is what
    // refuses "12a". A number too large for int is reported through erro.
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), Valor);
    return erro == std::errc() && fim == t.data() + t.size() && !t.empty();
}

// "." or "," as the decimal separator; of several separators only the last counts.
bool LerArea(const std::string& Texto, double& Valor) {
    std::string t = Trim(Texto);
    // "1.521,11" has its last separator at the comma, so the point is dropped and the text becomes
    // "1521.11". Without a separator no index matches and the digits pass unchanged.
    const size_t ultimo = t.find_last_of(".,");
    std::string limpo;
    for (size_t i = 0; i < t.size(); ++i)
        if (i == ultimo)
            limpo += '.';
        else if (t[i] != '.' && t[i] != ',')
            limpo += t[i];
    const auto [fim, erro] = std::from_chars(limpo.data(), limpo.data() + limpo.size(), Valor);
    return erro == std::errc() && fim == limpo.data() + limpo.size() && !limpo.empty();
}

// General form, up to 15 significant digits, "." whatever the locale.
std::string EscreverArea(double Area) {
    char texto[64];
    // Fifteen digits in general form fit easily into 64 characters, so the end pointer can be used
    // without checking for an error.
    const auto fim = std::to_chars(texto, texto + sizeof texto, Area, std::chars_format::general, 15).ptr;
    return std::string(texto, fim);
}

// A cache line: the fields joined by "|". A field's own "|" and line breaks (a name as the service sent it) become
// blanks, so that a field never splits its line nor starts another.
std::string Juntar(const std::vector<std::string>& Campos) {
    std::string linha;
    for (size_t i = 0; i < Campos.size(); ++i) {
        // Works on a copy, so the record keeps its original text and only the line is altered.
        std::string campo = Campos[i];
        std::replace_if(
            campo.begin(), campo.end(), [](char c) { return c == '|' || c == '\r' || c == '\n'; }, ' ');
        linha += (i ? "|" : "") + campo;
    }
    return linha;
}

ordered_json LerJSon(const std::string& Texto) {
    // The false turns off the library's exceptions; bad text comes back as a discarded value and
    // is reported as EROZuIBGEException, which callers already expect.
    ordered_json dados = ordered_json::parse(Texto, nullptr, false);
    if (dados.is_discarded())
        throw EROZuIBGEException("Resposta do serviço de localidades do IBGE não é um JSON válido");
    if (!dados.is_array()) throw EROZuIBGEException("Resposta do serviço de localidades do IBGE não é uma lista JSON");
    return dados;
}

const ordered_json& Membro(const ordered_json& Objeto, const char* Nome) {
    // Stands for any missing member. Being null, it can be passed to Membro again, so a chain of
    // calls survives a missing level and ends as 0 in Inteiro or "" in Texto. The result is a
    // reference, so the document searched must outlive its use.
    static const ordered_json vazio;
    if (!Objeto.is_object()) return vazio;
    const auto it = Objeto.find(Nome);
    return it == Objeto.end() ? vazio : *it;
}

// A number, or a text holding an integer or a decimal (truncated); 0 otherwise.
long long Inteiro(const ordered_json& Valor) {
    double numero = 0;
    // Integers are read directly, since a detour through double could lose digits in large ones.
    if (Valor.is_number_integer()) return Valor.get<long long>();
    if (Valor.is_number()) numero = Valor.get<double>();
    if (Valor.is_string()) {
        const std::string t = Trim(Valor.get<std::string>());
        const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), numero);
        // The whole text must be a number: "12.9" becomes 12, but "12 km" becomes 0.
        if (erro != std::errc() || fim != t.data() + t.size()) return 0;
    }
    // Converting a double outside the range of long long is undefined, and 9e18 lies just inside
    // it. The finite test also stops texts such as "nan" and "inf", which from_chars accepts.
    if (!std::isfinite(numero) || std::fabs(numero) > 9e18) return 0;
    return static_cast<long long>(numero);
}

std::string Texto(const ordered_json& Valor) { return Valor.is_string() ? Valor.get<std::string>() : ""; }

// Values out of range stop at the limit of int instead of wrapping: 3000000000 becomes 2147483647.
int InteiroLimitado(long long Valor) {
    return static_cast<int>(
        std::clamp<long long>(Valor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The value of the inner "res" object's last member, as the reply orders them.
long long UltimoValor(const ordered_json& Periodos) {
    // back() on an empty object is undefined, hence the test. The last member is the last one sent
    // because ordered_json keeps the reply's order; the library's default type would sort by name.
    // {"2010": "100", "2022": "120"} gives 120.
    if (!Periodos.is_object() || Periodos.empty()) return 0;
    return Inteiro(Periodos.back());
}

// Calls Aplicar(indicator, place, value) for every result of an indicators reply.
template <class Funcao>
void PercorrerEstatisticas(const std::string& AJSonStr, Funcao Aplicar) {
    // The parsed reply is the range itself, so it lives until the loop ends and the references
    // returned by Membro stay valid.
    for (const ordered_json& indicador : LerJSon(AJSonStr)) {
        const long long id = Inteiro(Membro(indicador, "id"));
        // "res" occurs at two levels: here it is the list of places, and inside each place it is
        // the object of periods read by UltimoValor.
        const ordered_json& resultados = Membro(indicador, "res");
        if (!resultados.is_array()) continue;
        for (const ordered_json& r : resultados)
            Aplicar(id, Inteiro(Membro(r, "localidade")), UltimoValor(Membro(r, "res")));
    }
}

}  // namespace

// --- TROZuIBGECidade

std::string TROZuIBGECidade::AsString() const {
    // The order of the fields must match the indexes SetAsString reads; a change here makes
    // existing cache files unreadable or wrongly read.
    return Juntar({std::to_string(CodMunicipio), Municipio, std::to_string(CodUF), UF, EscreverArea(Area),
                   std::to_string(Populacao)});
}

void TROZuIBGECidade::SetAsString(const std::string& Linha) {
    const std::vector<std::string> c = Campos(Linha);
    // Fields are parsed into a separate record, and the assignment at the end is reached only when
    // all of them are good, so a bad line cannot leave a half-changed one.
    TROZuIBGECidade lida;
    if (c.size() != 6 || !LerInteiro(c[0], lida.CodMunicipio) || !LerInteiro(c[2], lida.CodUF) ||
        !LerArea(c[4], lida.Area) || !LerInteiro(c[5], lida.Populacao))
        throw EROZuIBGEException("Linha de Cidade inválida: " + Linha);
    lida.Municipio = c[1];
    lida.UF = c[3];
    Assign(lida);
}

void TROZuIBGECidade::Clear() {
    Municipio.clear();
    UF.clear();
    CodMunicipio = CodUF = 0;
    Area = 0;
}

// The search key is left out because it depends on the folding of the list that receives the
// record; TROZuIBGECidades::Copy computes it.
void TROZuIBGECidade::Assign(const TROZuIBGECidade& CidadeOrigem) {
    CodMunicipio = CidadeOrigem.CodMunicipio;
    Municipio = CidadeOrigem.Municipio;
    CodUF = CidadeOrigem.CodUF;
    UF = CidadeOrigem.UF;
    Area = CidadeOrigem.Area;
    Populacao = CidadeOrigem.Populacao;
}

// --- TROZuIBGEUF

std::string TROZuIBGEUF::AsString() const {
    return Juntar({std::to_string(CodUF), UF, Nome, CodRegiao, Regiao, EscreverArea(Area), std::to_string(Populacao)});
}

void TROZuIBGEUF::SetAsString(const std::string& Linha) {
    const std::vector<std::string> c = Campos(Linha);
    TROZuIBGEUF lida;
    if (c.size() != 7 || !LerInteiro(c[0], lida.CodUF) || !LerArea(c[5], lida.Area) ||
        !LerInteiro(c[6], lida.Populacao))
        throw EROZuIBGEException("Linha de UF inválida: " + Linha);
    lida.UF = c[1];
    lida.Nome = c[2];
    lida.CodRegiao = c[3];
    lida.Regiao = c[4];
    // The flag is not part of the line, so it is carried over before the whole record is replaced.
    lida.CidadesCarregadas = CidadesCarregadas;
    *this = lida;
}

void TROZuIBGEUF::Clear() { *this = TROZuIBGEUF(); }

// --- TROZuIBGECidades

void TROZuIBGECidades::SetObject(int Index, std::unique_ptr<TROZuIBGECidade> Item) {
    SetItem(Index, std::move(Item));
    // The new record may not fit the sorted position, so the next Find has to sort again.
    FOrdem = TOrdemListaIBGE::Nenhuma;
}

int TROZuIBGECidades::Add(std::unique_ptr<TROZuIBGECidade> Obj) {
    VERIdOrovizIdoz::Add(std::move(Obj));
    FOrdem = TOrdemListaIBGE::Nenhuma;
    // The new record's position holds only until the list is sorted.
    return Count() - 1;
}

int TROZuIBGECidades::Copy(const TROZuIBGECidade& Obj) {
    auto nova = std::make_unique<TROZuIBGECidade>();
    nova->Assign(Obj);
    // Recomputed from the name rather than taken from Obj, whose key may be empty or folded
    // differently. A list without an owner uses the name as it stands.
    nova->MunicipioIdx = IBGE ? IBGE->ChaveDeBusca(Obj.Municipio) : Obj.Municipio;
    return Add(std::move(nova));
}

void TROZuIBGECidades::Clear() {
    VERIdOrovizIdoz::Clear();
    FOrdem = TOrdemListaIBGE::Nenhuma;
}

void TROZuIBGECidades::SortByCodMunicipio() {
    // Changing a record's CodMunicipio through GetObject does not reset FOrdem, so the list would
    // still count as sorted. Such a change has to go through SetObject.
    if (FOrdem == TOrdemListaIBGE::Codigo) return;
    Sort([](const TROZuIBGECidade& a, const TROZuIBGECidade& b) { return a.CodMunicipio < b.CodMunicipio; });
    FOrdem = TOrdemListaIBGE::Codigo;
}

void TROZuIBGECidades::SortByMunicipio() {
    if (FOrdem == TOrdemListaIBGE::Nome) return;
    // Compares bytes, exactly as Find does; the two must stay alike for the binary search to work.
    // Without folding, names beginning with an accented letter therefore come after "Z".
    Sort([](const TROZuIBGECidade& a, const TROZuIBGECidade& b) { return a.MunicipioIdx < b.MunicipioIdx; });
    FOrdem = TOrdemListaIBGE::Nome;
}

namespace {

// The first index whose key is not below Chave (binary search), or -1 / the insertion point as Find says.
template <class Lista, class Menor, class Igual>
int Procurar(const Lista& L, Menor MenorQueChave, Igual IgualAChave, bool Exact) {
    // Keeps the answer between baixo and alto. With codes 10, 20, 30 and a search for 25: the
    // middle is 20, so baixo becomes 2; then 30 is not below 25, so alto becomes 2. The result is
    // 2, or -1 when Exact. Among equal keys the first is found.
    int baixo = 0, alto = L.Count();
    while (baixo < alto) {
        const int meio = baixo + (alto - baixo) / 2;
        if (MenorQueChave(L.GetObject(meio)))
            baixo = meio + 1;
        else
            alto = meio;
    }
    // baixo equals Count when all keys are smaller, so the bound is tested before the record is
    // read.
    if (baixo < L.Count() && IgualAChave(L.GetObject(baixo))) return baixo;
    return Exact ? -1 : baixo;
}

}  // namespace

// The name must already be in the form ChaveDeBusca gives, since nothing is folded here. Sorting
// may move records, so indexes obtained from a search by code no longer hold afterwards.
int TROZuIBGECidades::Find(const std::string& AMunicipio, bool Exact) {
    if (Empty() || AMunicipio.empty()) return -1;
    SortByMunicipio();
    return Procurar(
        *this, [&](const TROZuIBGECidade& c) { return c.MunicipioIdx < AMunicipio; },
        [&](const TROZuIBGECidade& c) { return c.MunicipioIdx == AMunicipio; }, Exact);
}

int TROZuIBGECidades::Find(int ACodMunicio, bool Exact) {
    if (Empty()) return -1;
    SortByCodMunicipio();
    return Procurar(
        *this, [&](const TROZuIBGECidade& c) { return c.CodMunicipio < ACodMunicio; },
        [&](const TROZuIBGECidade& c) { return c.CodMunicipio == ACodMunicio; }, Exact);
}

void TROZuIBGECidades::AddFromJSonStr(const std::string& AJSonStr) {
    std::vector<TROZuIBGECidade> lidas;
    for (const ordered_json& item : LerJSon(AJSonStr)) {
        TROZuIBGECidade c;
        c.CodMunicipio = InteiroLimitado(Inteiro(Membro(item, "id")));
        c.Municipio = Texto(Membro(item, "nome"));
        // The state sits three levels down in the reply; if a level is missing, CodUF becomes 0
        // and UF stays empty.
        const ordered_json& uf = Membro(Membro(Membro(item, "microrregiao"), "mesorregiao"), "UF");
        c.CodUF = InteiroLimitado(Inteiro(Membro(uf, "id")));
        c.UF = Texto(Membro(uf, "sigla"));
        lidas.push_back(std::move(c));
    }
    // Appends without looking for duplicates; TROZuIBGE::ObterCidades avoids them through
    // CidadesCarregadas or by clearing the list first.
    for (const TROZuIBGECidade& c : lidas) Copy(c);
}

void TROZuIBGECidades::ParseJSonStat(const std::string& AJSonStr) {
    PercorrerEstatisticas(AJSonStr, [this](long long Indicador, long long Localidade, long long Valor) {
        if (Indicador != 29167 && Indicador != 29171) return;
        // The indicators reply names a municipality without its check digit. 355030 becomes
        // 3550300, and the inexact search lands on the first code not below it, 3550308.
        const int i = Find(InteiroLimitado(Localidade * 10), false);
        // Rejects an empty list, a position past the end and a neighbour: 3550308 / 10 is 355030
        // and matches, while a different municipality would not.
        if (i < 0 || i >= Count() || GetObject(i).CodMunicipio / 10 != Localidade) return;
        // Area and Populacao take no part in sorting, so changing them in place keeps the
        // remembered order true.
        TROZuIBGECidade& c = GetObject(i);
        if (Indicador == 29167)
            c.Area = static_cast<double>(Valor);
        else
            c.Populacao = InteiroLimitado(Valor);
    });
}

// --- TROZuIBGEUFs

void TROZuIBGEUFs::SetObject(int Index, std::unique_ptr<TROZuIBGEUF> Item) {
    SetItem(Index, std::move(Item));
    FOrdem = TOrdemListaIBGE::Nenhuma;
}

int TROZuIBGEUFs::Add(std::unique_ptr<TROZuIBGEUF> Obj) {
    VERIdOrovizIdoz::Add(std::move(Obj));
    FOrdem = TOrdemListaIBGE::Nenhuma;
    return Count() - 1;
}

void TROZuIBGEUFs::Clear() {
    VERIdOrovizIdoz::Clear();
    FOrdem = TOrdemListaIBGE::Nenhuma;
}

void TROZuIBGEUFs::SortCodUF() {
    if (FOrdem == TOrdemListaIBGE::Codigo) return;
    Sort([](const TROZuIBGEUF& a, const TROZuIBGEUF& b) { return a.CodUF < b.CodUF; });
    FOrdem = TOrdemListaIBGE::Codigo;
}

void TROZuIBGEUFs::SortNome() {
    if (FOrdem == TOrdemListaIBGE::Nome) return;
    Sort([](const TROZuIBGEUF& a, const TROZuIBGEUF& b) { return a.Nome < b.Nome; });
    FOrdem = TOrdemListaIBGE::Nome;
}

int TROZuIBGEUFs::Find(int ACodUF) {
    if (Empty()) return -1;
    SortCodUF();
    // The last argument asks for an exact match, so the result is a valid index or -1, not an
    // insertion point.
    return Procurar(
        *this, [&](const TROZuIBGEUF& u) { return u.CodUF < ACodUF; },
        [&](const TROZuIBGEUF& u) { return u.CodUF == ACodUF; }, true);
}

int TROZuIBGEUFs::Find(const std::string& AUF) const {
    // "sp" finds "SP". The list is walked in its present order without sorting, which lets the
    // method be const and keeps indexes valid.
    const std::string uf = UpperCase(AUF);
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i).UF == uf) return i;
    return -1;
}

int TROZuIBGEUFs::UFToCodUF(const std::string& AUF) const {
    const int i = Find(AUF);
    return i < 0 ? -1 : GetObject(i).CodUF;
}

void TROZuIBGEUFs::AddFromJSonStr(const std::string& AJSonStr) {
    // States are replaced, not added to. The new records start with CidadesCarregadas false, which
    // TROZuIBGE::ObterUFs then restores.
    Clear();
    for (const ordered_json& item : LerJSon(AJSonStr)) {
        auto uf = std::make_unique<TROZuIBGEUF>();
        uf->CodUF = InteiroLimitado(Inteiro(Membro(item, "id")));
        uf->UF = Texto(Membro(item, "sigla"));
        uf->Nome = Texto(Membro(item, "nome"));
        uf->CodRegiao = Texto(Membro(Membro(item, "regiao"), "sigla"));
        uf->Regiao = Texto(Membro(Membro(item, "regiao"), "nome"));
        Add(std::move(uf));
    }
}

void TROZuIBGEUFs::ParseJSonStat(const std::string& AJSonStr) {
    PercorrerEstatisticas(AJSonStr, [this](long long Indicador, long long Localidade, long long Valor) {
        if (Indicador != 48980 && Indicador != 48985) return;
        // State codes arrive complete, without a missing check digit, so they are looked up as
        // they are; a state not in the list is skipped.
        const int i = Find(InteiroLimitado(Localidade));
        if (i < 0) return;
        if (Indicador == 48980)
            GetObject(i).Area = static_cast<double>(Valor);
        else
            GetObject(i).Populacao = InteiroLimitado(Valor);
    });
}
