#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/xml/ConsultaIBGE.h"
#include "platform/http/EnderecoServico.h"
#include "platform/http/ROZuHTTP.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// The localities lookup: TROZuIBGE finds states and municipalities by IBGE code or by name in the national
// statistics institute's localities service, keeps what it downloaded in memory and a copy in a cache file
// (Windows-1252 text, one record per line, "|" between fields), so that later runs need no network.
//
// The service's host comes from FonteEnderecos under the key "IBGE" and is always reached over https.

// Every failure raised by the lookup itself; those of the HTTP base (EROZuHTTPException) pass as they are.
class EROZuIBGEException : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// One municipality.
class TROZuIBGECidade {
public:
    int CodMunicipio = 0;      // seven digits: state, four digits, check digit
    std::string Municipio;     // as the service writes it
    std::string MunicipioIdx;  // search key: Municipio, folded when the owner ignores case and accents
    int CodUF = 0;
    std::string UF;
    double Area = 0;
    int Populacao = 0;

    // The cache line: CodMunicipio|Municipio|CodUF|UF|Area|Populacao. Setting it raises
    // "Linha de Cidade inválida: <line>" on a wrong field count or a bad number and leaves the record as it was.
    std::string AsString() const;
    void SetAsString(const std::string& Linha);
    void Clear();
    // Every field but MunicipioIdx.
    void Assign(const TROZuIBGECidade& CidadeOrigem);
};

// One state.
class TROZuIBGEUF {
public:
    int CodUF = 0;
    std::string UF;
    std::string Nome;
    std::string CodRegiao;  // the region's letters
    std::string Regiao;
    double Area = 0;
    int Populacao = 0;
    bool CidadesCarregadas = false;  // this state's municipalities are in the owner's ListaCidades

    // The cache line: CodUF|UF|Nome|CodRegiao|Regiao|Area|Populacao; setting it raises
    // "Linha de UF inválida: <line>" as the municipality's does.
    std::string AsString() const;
    void SetAsString(const std::string& Linha);
    void Clear();
};

class TROZuIBGE;

// The order a list was last sorted in; adding, replacing and clearing forget it.
enum class TOrdemListaIBGE { Nenhuma, Codigo, Nome };

// The municipalities the lookup owns. Reading goes through the shared list; changing goes through the members
// below, which keep the remembered order honest.
class TROZuIBGECidades : protected VERIdOrovizIdoz<TROZuIBGECidade> {
public:
    explicit TROZuIBGECidades(TROZuIBGE* AIBGE = nullptr) : IBGE(AIBGE) {}
    TROZuIBGE* IBGE;  // the owning lookup, whose folding gives MunicipioIdx; may be null

    using VERIdOrovizIdoz::begin;
    using VERIdOrovizIdoz::Count;
    using VERIdOrovizIdoz::Empty;
    using VERIdOrovizIdoz::end;
    const TROZuIBGECidade& GetObject(int Index) const { return GetItem(Index); }
    TROZuIBGECidade& GetObject(int Index) { return GetItem(Index); }
    const TROZuIBGECidade& Objects(int Index) const { return GetItem(Index); }
    TROZuIBGECidade& Objects(int Index) { return GetItem(Index); }
    void SetObject(int Index, std::unique_ptr<TROZuIBGECidade> Item);
    int Add(std::unique_ptr<TROZuIBGECidade> Obj);
    // Appends a new record assigned from Obj, its MunicipioIdx folded by the owner.
    int Copy(const TROZuIBGECidade& Obj);
    void Clear();

    // The index of the first record whose key equals the argument; without Exact and no equal record, the index
    // of the first greater one (Count when none is). -1 for an empty list, an empty name or no exact match.
    int Find(const std::string& AMunicipio, bool Exact);
    int Find(int ACodMunicio, bool Exact);
    void SortByCodMunicipio();
    void SortByMunicipio();
    TOrdemListaIBGE Ordem() const { return FOrdem; }

    // Appends the municipalities of a localities reply (a JSON array). Nothing is added when it fails.
    void AddFromJSonStr(const std::string& AJSonStr);
    // Sets Area (indicator 29167) and Populacao (29171) from an indicators reply.
    void ParseJSonStat(const std::string& AJSonStr);

private:
    TOrdemListaIBGE FOrdem = TOrdemListaIBGE::Nenhuma;
};

// The states the lookup knows.
class TROZuIBGEUFs : protected VERIdOrovizIdoz<TROZuIBGEUF> {
public:
    explicit TROZuIBGEUFs(TROZuIBGE* AIBGE = nullptr) : IBGE(AIBGE) {}
    TROZuIBGE* IBGE;

    using VERIdOrovizIdoz::begin;
    using VERIdOrovizIdoz::Count;
    using VERIdOrovizIdoz::Empty;
    using VERIdOrovizIdoz::end;
    const TROZuIBGEUF& GetObject(int Index) const { return GetItem(Index); }
    TROZuIBGEUF& GetObject(int Index) { return GetItem(Index); }
    const TROZuIBGEUF& Objects(int Index) const { return GetItem(Index); }
    TROZuIBGEUF& Objects(int Index) { return GetItem(Index); }
    void SetObject(int Index, std::unique_ptr<TROZuIBGEUF> Item);
    int Add(std::unique_ptr<TROZuIBGEUF> Obj);
    void Clear();

    // Exact, after sorting by code; -1 when absent.
    int Find(int ACodUF);
    // The letters upper-cased and compared exactly; -1 when absent.
    int Find(const std::string& AUF) const;
    int UFToCodUF(const std::string& AUF) const;
    void SortCodUF();
    void SortNome();
    TOrdemListaIBGE Ordem() const { return FOrdem; }

    // Empties the list and fills it from a states reply (a JSON array); a failing reply leaves it empty.
    void AddFromJSonStr(const std::string& AJSonStr);
    // Sets Area (indicator 48980) and Populacao (48985) from an indicators reply.
    void ParseJSonStat(const std::string& AJSonStr);

private:
    TOrdemListaIBGE FOrdem = TOrdemListaIBGE::Nenhuma;
};

// The lines of the cache as the owner may keep them itself; Tratado set by the handler replaces the file.
using TROZuIBGELerGravarCache = std::function<void(std::vector<std::string>& ConteudoCache, bool& Tratado)>;

class TROZuIBGE : public TROZuHTTP, public IConsultaIBGE {
public:
    static constexpr const char* ChaveHost = "IBGE";

    TROZuIBGE();

    // "ROZuIBGE.txt" at first; empty means no cache file. A bare name reads back with the program's folder in
    // front; a name with a folder stays as it is.
    std::string CacheArquivo() const override;
    void SetCacheArquivo(const std::string& Arquivo) override { FCacheArquivo = Arquivo; }
    // 0: the cache never expires; n > 0: a file more than n whole days old is deleted instead of read.
    int CacheDiasValidade = 0;
    bool IgnorarCaixaEAcentos() const { return FIgnorarCaixaEAcentos; }
    // A new value rebuilds every search key and has the cache read again by the next lookup.
    void SetIgnorarCaixaEAcentos(bool Valor);
    std::function<void(TROZuIBGE& Sender)> OnBuscaEfetuada;  // at the end of every search
    TROZuIBGELerGravarCache OnGravarCache, OnLerCache;
    TFonteEnderecos FonteEnderecos;
    size_t LimiteDescompactacao = LimiteDescompactacaoPadrao;  // the most a packed reply may inflate to

    TROZuIBGEUFs& ListaUFs() { return FListaUFs; }
    TROZuIBGECidades& ListaCidades() { return FListaCidades; }
    // The result of the last search: copies of the matching records.
    TROZuIBGECidades& Cidades() { return FCidades; }

    // Each search empties Cidades and the reply text first, fires OnBuscaEfetuada at its end and returns the
    // number of records in Cidades.
    int BuscarPorCodigo(int ACodMun) override;
    int BuscarPorNome(const std::string& ACidade, const std::string& AUF, bool Exata) override;
    int BuscarPorcUF(int AcUF);
    int BuscarPorUF(const std::string& AUF);
    int UFToCodUF(const std::string& AUF);
    const std::vector<TCidadeConsultaIBGE>& CidadesEncontradas() const override { return FEncontradas; }

    // The state list (read from the cache first, downloaded when fewer than 27 states are known); a state's
    // municipalities; every municipality of the country.
    void ObterUFs();
    void ObterCidades(int ACodUF);
    void ObterCidades(const std::string& AUF);
    void ObterCidades();

    void CarregarCache();
    void SalvarCache();
    // The cache lines of what is loaded, municipalities by code, each state's line before its first one.
    std::vector<std::string> SalvarCidades();
    void SalvarCidades(const std::string& AFile, bool Overwrite);

    // Area and population from the indicators service; codes each followed by "|".
    void ObterEstatisticasCidades(const std::string& ListaMunicipios);
    void ObterEstatisticasCidade(int ACodMunicipio);
    void ObterEstatisticasCidadesUF(int ACodUF);
    void ObterEstatisticasCidadesUF(const std::string& AUF);
    void ObterEstatisticasUF();

    // A name as the search keys hold it.
    std::string ChaveDeBusca(const std::string& Nome) const;

private:
    std::string Endereco(const std::string& Caminho) const;
    // A GET that keeps the request object's headers and asks for packed replies.
    void GetCompactado(const std::string& URL);
    // The last reply's text: unpacked by its signature, decoded by the HTTP base's rule.
    std::string LerResposta() const;
    void IniciarBusca();
    int FimBusca();

    std::string FCacheArquivo = "ROZuIBGE.txt";
    bool FIgnorarCaixaEAcentos = false;
    bool FCacheLido = false;
    TROZuIBGEUFs FListaUFs{this};
    TROZuIBGECidades FListaCidades{this};
    TROZuIBGECidades FCidades{this};
    std::vector<TCidadeConsultaIBGE> FEncontradas;
};
