/*
 * Exercises the IBGE municipality lookup over HTTPS with a local peer that serves state and
 * municipality lists as JSON. The fixture IBGETeste gives every test its own folder and peer, and
 * Nova builds a lookup bound to that peer, with or without a cache file. Most tests note how many
 * requests have arrived, search, and then compare both the result and the paths requested since,
 * which shows what was downloaded and what came from memory or the cache. Further tests cover the
 * cache's text format and expiry, packed and broken replies, the statistics batches and the city
 * routines served through a registered lookup.
 */
#include "fiscal/lookup/ROZuIBGE.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "PeerConsulta.h"
#include "RelogioFixo.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* TipoJSon = "application/json; charset=utf-8";
// Also a substring of each state's municipality path, so its rule must come last among the peer's
// rules.
constexpr const char* CaminhoUFs = "/api/v1/localidades/estados/";

// Nome is a borrowed pointer: the text must outlive the object, as literals do and as MunicipiosAC
// arranges.
struct TMunicipio {
    int Codigo;
    const char* Nome;
};

json Estado(int Codigo, const char* Sigla, const char* Nome, const char* SiglaRegiao, const char* Regiao) {
    return {{"id", Codigo},
            {"sigla", Sigla},
            {"nome", Nome},
            {"regiao", {{"id", 3}, {"sigla", SiglaRegiao}, {"nome", Regiao}}}};
}

// A municipality as the localities service nests it.
json Municipio(const TMunicipio& M, const json& UF) {
    // The state sits three levels down, under microrregiao and mesorregiao. The region codes are
    // cut from the municipality's by integer division: 3106200 gives 31062 and 3106.
    return {{"id", M.Codigo},
            {"nome", M.Nome},
            {"microrregiao",
             {{"id", M.Codigo / 100},
              {"nome", "Micro"},
              {"mesorregiao", {{"id", M.Codigo / 1000}, {"nome", "Meso"}, {"UF", UF}}}}}};
}

const json MG = Estado(31, "MG", "Minas Gerais", "SE", "Sudeste");
const json SP = Estado(35, "SP", "São Paulo", "SE", "Sudeste");
const json AC = Estado(12, "AC", "Acre", "N", "Norte");

// Out of code order on purpose: the lists sort what they need.
const std::vector<TMunicipio> MunicipiosMG = {
    {3162500, "São João del Rei"}, {3106200, "Belo Horizonte"}, {3106705, "Betim"},
    {3106309, "Belo Vale"},        {3107604, "Bom Jesus"},      {3170107, "Uberaba"},
};
// "Bom Jesus" is in both states on purpose, for the exact search without a state.
const std::vector<TMunicipio> MunicipiosSP = {
    {3550308, "São Paulo"},
    {3506102, "Bebedouro"},
    {3507605, "Bom Jesus"},
};

json Lista(const std::vector<TMunicipio>& Municipios, const json& UF) {
    json lista = json::array();
    for (const TMunicipio& m : Municipios) lista.push_back(Municipio(m, UF));
    return lista;
}

// Thirty municipalities of one state, for the statistics batches.
std::vector<TMunicipio> MunicipiosAC() {
    // Owns the texts that the returned items point to. It is filled once and not changed
    // afterwards, so pointers from earlier calls stay valid.
    static std::vector<std::string> nomes;
    std::vector<TMunicipio> r;
    if (nomes.empty())
        for (int i = 0; i < 30; ++i) nomes.push_back("Cidade " + std::to_string(i + 1));
    // The codes run from 1200013 (i = 0) to 1200303 (i = 29), ten apart with a last digit of 3.
    for (int i = 0; i < 30; ++i) r.push_back({1200000 + (i + 1) * 10 + 3, nomes[i].c_str()});
    return r;
}

json Regra(const std::string& Caminho, const json& Corpo, json Extra = json::object()) {
    json regra = {{"match", {{"path", Caminho}}}, {"body", Corpo.dump()}, {"content_type", TipoJSon}};
    // Replaces whole top-level keys, so Extra can change the content type or add a key such as
    // "compress" to the standard rule.
    regra.update(Extra);
    return regra;
}

// The service as the peer plays it: the specific paths first, since a rule's path matches as a substring.
json RegrasPadrao(json Antes = json::array()) {
    // Rules passed in Antes stand before the standard ones and win for the same path, so a test
    // can replace a single reply and keep the rest.
    json regras = std::move(Antes);
    regras.push_back(Regra("/estados/31/municipios", Lista(MunicipiosMG, MG)));
    regras.push_back(Regra("/estados/35/municipios", Lista(MunicipiosSP, SP)));
    regras.push_back(Regra("/estados/12/municipios", Lista(MunicipiosAC(), AC)));
    // Holds the municipalities of MG and SP but not those of AC.
    json todos = Lista(MunicipiosMG, MG);
    for (const json& m : Lista(MunicipiosSP, SP)) todos.push_back(m);
    regras.push_back(Regra("/localidades/municipios", todos));
    regras.push_back(Regra(CaminhoUFs, json::array({MG, SP, AC})));
    return regras;
}

class IBGETeste : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not share files. It is removed before
        // use too, in case an interrupted run left it behind.
        pasta_ = PastaTemporariaTeste() + "ibge-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(pasta_);
        fs::create_directories(pasta_);
        peer_.DefinirRegras(RegrasPadrao());
    }
    void TearDown() override { fs::remove_all(pasta_); }

    // Drops the scheme although the peer speaks TLS, so the lookup has to choose https by itself
    // for a bare host.
    std::string Host() const { return peer_.Url().substr(peer_.Url().find("://") + 3); }
    // A lookup on the peer; Cache "" keeps no file.
    std::unique_ptr<TROZuIBGE> Nova(const std::string& Cache = "") {
        auto ibge = std::make_unique<TROZuIBGE>();
        // The host is copied into the callback, which therefore does not depend on the fixture.
        // Any key but ChaveHost gets an empty host.
        ibge->FonteEnderecos = [host = Host()](const std::string& Chave) {
            return Chave == TROZuIBGE::ChaveHost ? host : "";
        };
        ibge->ArquivosCA = {CertificadoTeste("ca.pem")};
        // Set even when empty: a new lookup names a file in the program's folder, and tests would
        // otherwise share it.
        ibge->SetCacheArquivo(Cache);
        return ibge;
    }
    std::string Cache() const { return pasta_ + "/ROZuIBGE.txt"; }
    // The paths received since the given count of requests.
    std::vector<std::string> CaminhosDesde(size_t Inicio) const {
        std::vector<std::string> r;
        // Takes one copy of the request list. Inicio is the value of Recebidas() noted before the
        // step under test, so earlier requests are left out.
        const auto todas = peer_.Requisicoes();
        for (size_t i = Inicio; i < todas.size(); ++i) r.push_back(todas[i].Caminho);
        return r;
    }
    size_t Recebidas() const { return peer_.Requisicoes().size(); }

    TPeerConsulta peer_{{"server.pem"}};
    std::string pasta_;
};

// Lists the last search's results in the order the lookup gives them, so comparisons cover the
// order as well.
std::vector<std::string> Nomes(TROZuIBGE& Ibge) {
    std::vector<std::string> r;
    for (const TROZuIBGECidade& c : Ibge.Cidades()) r.push_back(c.Municipio + "/" + c.UF);
    return r;
}

// Returns the message of the library's own exceptions, or an empty text when Acao succeeds.
// Exceptions of other types pass through and fail the test.
std::string Falha(const std::function<void()>& Acao) {
    try {
        Acao();
    } catch (const EROZuException& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST_F(IBGETeste, BuscarPorCodigo) {
    // The state is the first two digits of the code: 3106200 needs state 31, so the state list and
    // then that state's municipalities are requested. Code 0 is refused with no request, and 99
    // only after the state list has shown it to be unknown.
    const struct {
        int Codigo;
        std::string Falha;
        std::vector<std::string> Caminhos;
        std::vector<std::string> Achados;
    } casos[] = {
        {0, "Código do Município deve ser informado", {}, {}},
        {3106200, "", {CaminhoUFs, "/api/v1/localidades/estados/31/municipios"}, {"Belo Horizonte/MG"}},
        {9912345, "Código da UF: 99 inválido", {CaminhoUFs}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Codigo);
        auto ibge = Nova();
        const size_t antes = Recebidas();
        // Starts at -1 so that a count never assigned cannot be taken for zero found.
        int achados = -1;
        EXPECT_EQ(Falha([&] { achados = ibge->BuscarPorCodigo(c.Codigo); }), c.Falha);
        EXPECT_EQ(CaminhosDesde(antes), c.Caminhos);
        if (c.Falha.empty()) {
            EXPECT_EQ(achados, 1);
            EXPECT_EQ(Nomes(*ibge), c.Achados);
            EXPECT_EQ(ibge->CidadesEncontradas().front().CodMunicipio, c.Codigo);
        }
    }
    // The first request of the whole test, sent by the second case since code 0 sends none.
    const auto primeira = peer_.Requisicoes().at(0);
    EXPECT_EQ(primeira.Cabecalho("Accept-Encoding"), "deflate, gzip");
}

TEST_F(IBGETeste, BuscarPorNome) {
    // The expected names are in alphabetical order, unlike the peer's list, where Betim comes
    // before Belo Vale. "Zzz" sorts after all names, so the search must stop at the end of the
    // list. An exact name without a state gives one municipality, although SP has a "Bom Jesus"
    // too.
    const struct {
        const char *Caso, *Nome, *UF;
        bool Exata, Ignorar;
        std::string Falha;
        std::vector<std::string> Achados;
    } casos[] = {
        {"prefixo", "Be", "MG", false, false, "", {"Belo Horizonte/MG", "Belo Vale/MG", "Betim/MG"}},
        {"prefixo após todos", "Zzz", "MG", false, false, "", {}},
        {"exata sem UF, nome em dois estados", "Bom Jesus", "", true, false, "", {"Bom Jesus/MG"}},
        {"sem acentos, sem ignorar", "sao joao del rei", "MG", true, false, "", {}},
        {"sem acentos, ignorando", "sao joao del rei", "MG", true, true, "", {"São João del Rei/MG"}},
        {"UF desconhecida", "x", "XX", false, false, "UF XX não encontrada", {}},
        {"nome em branco", "  ", "MG", false, false, "Nome do Município deve ser informado", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        auto ibge = Nova();
        ibge->SetIgnorarCaixaEAcentos(c.Ignorar);
        int eventos = 0;
        ibge->OnBuscaEfetuada = [&](TROZuIBGE&) { ++eventos; };
        int achados = -1;
        EXPECT_EQ(Falha([&] { achados = ibge->BuscarPorNome(c.Nome, c.UF, c.Exata); }), c.Falha);
        // A search that throws has no result to compare, so the remaining checks are for
        // successful ones.
        if (!c.Falha.empty()) continue;
        EXPECT_EQ(achados, static_cast<int>(c.Achados.size()));
        EXPECT_EQ(Nomes(*ibge), c.Achados);
        // The event fires once per search, also when nothing is found, as for "Zzz".
        EXPECT_EQ(eventos, 1);
    }
}

TEST_F(IBGETeste, ChangingTheFoldingRebuildsTheKeysOfWhatIsLoaded) {
    auto ibge = Nova();
    EXPECT_EQ(ibge->BuscarPorNome("sao joao", "MG", false), 0);
    // MG is already in memory here with keys that keep case and accents. Unless they were rebuilt,
    // "sao joao" would still find nothing.
    ibge->SetIgnorarCaixaEAcentos(true);
    EXPECT_EQ(ibge->BuscarPorNome("sao joao", "MG", false), 1);
    // Six is the size of MG's list: changing the setting neither loses municipalities nor loads
    // them twice.
    EXPECT_EQ(ibge->ListaCidades().Count(), 6);
    ibge->SetIgnorarCaixaEAcentos(false);
    // Back without folding, the name is matched with its accents again, so the rebuilding must
    // work in both directions.
    EXPECT_EQ(ibge->BuscarPorNome("São João", "MG", false), 1);
}

TEST_F(IBGETeste, CacheHoldsTheDownloadedStatesInCodeOrder) {
    auto ibge = Nova(Cache());
    // Finds two names, but the whole state was downloaded, and all six municipalities go to the
    // file.
    ASSERT_EQ(ibge->BuscarPorNome("Belo", "MG", false), 2);
    // Read as raw bytes to show that the file is in the ANSI code page: "ã" is the byte E3. The
    // comparison after it converts to UTF-8 first.
    const std::string bytes = LerArquivoBytes(Cache());
    EXPECT_NE(bytes.find("S\xE3o Jo\xE3o del Rei"), std::string::npos);
    // A state's line is followed by its municipalities. SP and AC are known from the state list
    // but were not downloaded, so they have no line. The last two fields are area and population,
    // 0 until statistics are fetched.
    EXPECT_EQ(AnsiParaUtf8(bytes),
              "31|MG|Minas Gerais|SE|Sudeste|0|0\r\n"
              "3106200|Belo Horizonte|31|MG|0|0\r\n"
              "3106309|Belo Vale|31|MG|0|0\r\n"
              "3106705|Betim|31|MG|0|0\r\n"
              "3107604|Bom Jesus|31|MG|0|0\r\n"
              "3162500|São João del Rei|31|MG|0|0\r\n"
              "3170107|Uberaba|31|MG|0|0\r\n");

    // A later run finds MG in the file and asks only for the state list; SP is downloaded and added.
    auto depois = Nova(Cache());
    size_t antes = Recebidas();
    EXPECT_EQ(depois->BuscarPorCodigo(3106705), 1);
    EXPECT_EQ(CaminhosDesde(antes), std::vector<std::string>{CaminhoUFs});
    antes = Recebidas();
    // The second search on the same lookup asks for the state list again and then downloads SP,
    // the state the file did not hold.
    EXPECT_EQ(depois->BuscarPorNome("São Paulo", "SP", true), 1);
    EXPECT_EQ(CaminhosDesde(antes),
              (std::vector<std::string>{CaminhoUFs, "/api/v1/localidades/estados/35/municipios"}));
    const std::string texto = AnsiParaUtf8(LerArquivoBytes(Cache()));
    // Bebedouro comes first because its code is lower than São Paulo's, although the peer sends
    // them the other way round.
    EXPECT_NE(texto.find("\r\n35|SP|São Paulo|SE|Sudeste|0|0\r\n3506102|Bebedouro|35|SP|0|0\r\n"), std::string::npos);
    // A match at position 0 means the text begins with MG: adding SP kept the state already there,
    // ahead of it.
    EXPECT_EQ(texto.rfind("31|MG|", 0), 0u);
}

TEST_F(IBGETeste, CacheExpiresAfterItsDays) {
    // With a validity of 30 days, 30.2 days still count as valid and 31.2 do not: the part of a
    // day beyond the limit does not expire the file.
    const struct {
        double Dias;
        bool BaixaDeNovo;
    } casos[] = {{31.2, true}, {30.2, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Dias);
        // Each case writes the file anew, so its age starts from this pass.
        fs::remove(Cache());
        // The temporary lookup exists only to write the cache; it is gone by the end of the
        // statement.
        Nova(Cache())->BuscarPorCodigo(3106200);
        ASSERT_TRUE(ArquivoExiste(Cache()));
        // Fixes the clock at the file's time plus the case's days, for as long as this object
        // lives. Dates are counted in days, so the sum needs no conversion.
        RelogioFixo relogio(DataModificacaoArquivo(Cache()) + c.Dias);
        auto ibge = Nova(Cache());
        ibge->CacheDiasValidade = 30;
        const size_t antes = Recebidas();
        EXPECT_EQ(ibge->BuscarPorCodigo(3106200), 1);
        const auto caminhos = CaminhosDesde(antes);
        // Two requests are the state list and MG's municipalities; one is the state list alone,
        // with MG taken from the file.
        EXPECT_EQ(caminhos.size(), c.BaixaDeNovo ? 2u : 1u);
    }
}

TEST_F(IBGETeste, CacheSkipsBadLinesAndPlacesBareNames) {
    // Belo Vale's line lacks its last two fields and Betim's code is not a number, so both are
    // skipped, which leaves the two municipalities counted below. The areas try both decimal
    // marks: "331,4" reads as 331.4, and in "1.452.3" only the last dot is the decimal one.
    GravarArquivoAtomico(Cache(), Utf8ParaAnsi("31|MG|Minas Gerais|SE|Sudeste|0|0\r\n"
                                               "3106200|Belo Horizonte|31|MG|331,4|2315560\r\n"
                                               "3106309|Belo Vale|31|MG\r\n"
                                               "31x6705|Betim|31|MG|0|0\r\n"
                                               "3162500|São João del Rei|31|MG|1.452.3|0\r\n"));
    auto ibge = Nova(Cache());
    const size_t antes = Recebidas();
    EXPECT_EQ(ibge->BuscarPorCodigo(3162500), 1);
    EXPECT_EQ(CaminhosDesde(antes).size(), 1u);  // the state list only
    EXPECT_EQ(ibge->ListaCidades().Count(), 2);
    // The object at 0 is the result of the last search, not the first line of the file.
    EXPECT_DOUBLE_EQ(ibge->Cidades().GetObject(0).Area, 1452.3);
    ASSERT_EQ(ibge->BuscarPorCodigo(3106200), 1);
    EXPECT_DOUBLE_EQ(ibge->Cidades().GetObject(0).Area, 331.4);
    EXPECT_EQ(ibge->Cidades().GetObject(0).Populacao, 2315560);

    // A name without a folder is placed in the program's folder, one with a folder stays as given,
    // and an empty name stays empty.
    TROZuIBGE local;
    EXPECT_EQ(local.CacheArquivo(), PastaDoPrograma() + "ROZuIBGE.txt");
    local.SetCacheArquivo("cidades.txt");
    EXPECT_EQ(local.CacheArquivo(), PastaDoPrograma() + "cidades.txt");
    local.SetCacheArquivo("dados/cidades.txt");
    EXPECT_EQ(local.CacheArquivo(), "dados/cidades.txt");
    local.SetCacheArquivo("");
    EXPECT_EQ(local.CacheArquivo(), "");
}

TEST_F(IBGETeste, CacheEventsReplaceTheFile) {
    std::vector<std::string> gravadas;
    auto ibge = Nova(Cache());
    // Setting Tratado says the owner has stored the lines, so the lookup writes no file.
    ibge->OnGravarCache = [&](std::vector<std::string>& Linhas, bool& Tratado) {
        gravadas = Linhas;
        Tratado = true;
    };
    ASSERT_EQ(ibge->BuscarPorCodigo(3106200), 1);
    EXPECT_FALSE(ArquivoExiste(Cache()));
    // One line for the state and six for its municipalities, the same lines the file would hold.
    ASSERT_EQ(gravadas.size(), 7u);
    EXPECT_EQ(gravadas[0], "31|MG|Minas Gerais|SE|Sudeste|0|0");

    // The owner's lines stand for the file: MG needs no download, and a file that exists is not read.
    GravarArquivoAtomico(Cache(), "35|SP|S\xE3o Paulo|SE|Sudeste|0|0\r\n3550308|S\xE3o Paulo|35|SP|0|0\r\n");
    auto outra = Nova(Cache());
    // The file just written holds SP with one municipality. Had it been read as well, the final
    // count would be 7 and not 6.
    outra->OnLerCache = [&](std::vector<std::string>& Linhas, bool& Tratado) {
        Linhas = gravadas;
        Tratado = true;
    };
    const size_t antes = Recebidas();
    EXPECT_EQ(outra->BuscarPorCodigo(3170107), 1);
    EXPECT_EQ(CaminhosDesde(antes), std::vector<std::string>{CaminhoUFs});
    EXPECT_EQ(outra->ListaCidades().Count(), 6);
}

TEST_F(IBGETeste, PackedAndEightBitReplies) {
    // The same list as the peer's usual reply for MG, in one byte per character.
    const std::string ansi = Utf8ParaAnsi(Lista(MunicipiosMG, MG).dump());
    // The first three cases send the same reply packed in different ways. The Windows-1252 case
    // names no charset in its content type, so no header announces the 8-bit text.
    const struct {
        const char* Caso;
        json Extra;
    } casos[] = {
        {"gzip", {{"compress", "gzip"}}},
        {"zlib", {{"compress", "zlib"}}},
        {"zip", {{"compress", "zip"}}},
        {"Windows-1252", {{"body_file", peer_.ArquivoResposta("mg.json", ansi)}, {"content_type", "application/json"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        peer_.DefinirRegras(
            RegrasPadrao(json::array({Regra("/estados/31/municipios", Lista(MunicipiosMG, MG), c.Extra)})));
        auto ibge = Nova();
        ASSERT_EQ(ibge->BuscarPorCodigo(3162500), 1);
        // São João del Rei is the sample because its accents show whether the bytes were decoded
        // properly.
        EXPECT_EQ(Nomes(*ibge), std::vector<std::string>{"São João del Rei/MG"});
        EXPECT_EQ(ibge->ListaCidades().Count(), 6);
    }
}

TEST_F(IBGETeste, FailingReplies) {
    // A zip whose entry inflates past the cap.
    const std::string zeros(2 * 1024 * 1024, '0');
    // Two MiB of equal characters pack into very little, so the size received gives no warning;
    // the limit has to be applied while or after unpacking.
    peer_.DefinirRegras(RegrasPadrao(json::array({{{"match", {{"path", "/estados/31/municipios"}}},
                                                   {"body_file", peer_.ArquivoResposta("bomba", zeros)},
                                                   {"compress", "zip"}}})));
    auto ibge = Nova();
    // One MiB, half of what the entry holds; the message gives the same figure, 1048576.
    ibge->LimiteDescompactacao = 1024 * 1024;
    EXPECT_EQ(Falha([&] { ibge->BuscarPorCodigo(3106200); }), "Dados descompactados excedem o limite de 1048576 bytes");
    // A reply refused for its size adds no municipality.
    EXPECT_TRUE(ibge->ListaCidades().Empty());

    // An object where a list belongs: the state list is left empty; a state's list leaves the lists unchanged.
    peer_.DefinirRegras(RegrasPadrao(json::array({Regra(CaminhoUFs, json{{"erro", "x"}})})));
    ibge = Nova();
    EXPECT_EQ(Falha([&] { ibge->BuscarPorCodigo(3106200); }),
              "Resposta do serviço de localidades do IBGE não é uma lista JSON");
    EXPECT_TRUE(ibge->ListaUFs().Empty());

    peer_.DefinirRegras(RegrasPadrao());
    ibge = Nova();
    // Loads MG first, so there is something that the broken reply for SP could damage.
    ASSERT_EQ(ibge->BuscarPorCodigo(3106200), 1);
    peer_.DefinirRegras(RegrasPadrao(json::array({Regra("/estados/35/municipios", json{{"erro", "x"}})})));
    EXPECT_NE(Falha([&] { ibge->BuscarPorCodigo(3550308); }), "");
    EXPECT_EQ(ibge->ListaCidades().Count(), 6);
    // SP stays marked as not loaded, so the failed download does not pass for a state without
    // municipalities.
    EXPECT_FALSE(ibge->ListaUFs().GetObject(ibge->ListaUFs().Find(35)).CidadesCarregadas);
}

TEST(TROZuIBGE, RefusesAServerOfAnUnknownAuthority) {
    // The fixture's peer has a certificate the lookups accept, so this test brings its own, signed
    // by an authority outside the ca.pem trusted below.
    TPeerConsulta peer({"server-untrusted.pem"});
    peer.DefinirRegras(RegrasPadrao());
    TROZuIBGE ibge;
    const std::string host = peer.Url().substr(peer.Url().find("://") + 3);
    ibge.FonteEnderecos = [&](const std::string&) { return host; };
    ibge.ArquivosCA = {CertificadoTeste("ca.pem")};
    // There is no test folder here, so the cache is switched off rather than left in the program's
    // folder.
    ibge.SetCacheArquivo("");
    std::string falha;
    try {
        ibge.BuscarPorCodigo(3106200);
    } catch (const EROZuHTTPException& e) {
        falha = e.what();
    }
    EXPECT_NE(falha.find("o certificado do servidor não é de uma autoridade confiável"), std::string::npos);
    // The connection is given up during the TLS handshake, so no request, and nothing in its URL,
    // reaches the peer.
    EXPECT_TRUE(peer.Requisicoes().empty());
}

TEST_F(IBGETeste, StatisticsOfAStateGoInBatchesOf25) {
    // The periods in the reply's own order: the last one counts, not the greatest.
    const std::string estatisticas =
        R"([{"id": 29167, "res": [{"localidade": "120001", "res": {"2010": "164.9"}}]},)"
        R"( {"id": 29171, "res": [{"localidade": "120001", "res": {"2022": "100", "2010": "90"}},)"
        R"(                       {"localidade": "999999", "res": {"2010": "5"}}]},)"
        R"( {"id": 1, "res": [{"localidade": "120001", "res": {"2010": "7"}}]}])";
    // Both batches get this same reply. It names places by six digits, so 120001 must be matched
    // to 1200013 without the last digit. The place 999999 and the indicator 1 are unknown and must
    // be passed over.
    peer_.DefinirRegras(RegrasPadrao(json::array(
        {{{"match", {{"path", "/pesquisas/indicadores/"}}}, {"body", estatisticas}, {"content_type", TipoJSon}}})));
    auto ibge = Nova(Cache());
    // Loads the thirty municipalities beforehand, so these downloads are not among the requests
    // examined.
    ibge->ObterCidades(12);
    const size_t antes = Recebidas();
    ibge->ObterEstatisticasCidadesUF(12);
    // The state list comes again (fewer than 27 states are known), then the batches.
    std::vector<std::string> caminhos;
    for (const std::string& c : CaminhosDesde(antes))
        if (c.find("/pesquisas/") != std::string::npos) caminhos.push_back(c);
    ASSERT_EQ(caminhos.size(), 2u);
    std::string primeiro, segundo;
    // Codes 1200013 to 1200253 go in the first batch of 25, and 1200263 to 1200303 in the second
    // of 5. Each code, the last included, is followed by "|".
    for (int i = 0; i < 30; ++i) (i < 25 ? primeiro : segundo) += std::to_string(1200000 + (i + 1) * 10 + 3) + "|";
    EXPECT_EQ(caminhos[0], "/api/v1/pesquisas/indicadores/29167|29171/resultados/" + primeiro);
    EXPECT_EQ(caminhos[1], "/api/v1/pesquisas/indicadores/29167|29171/resultados/" + segundo);
    const TROZuIBGECidade& c = ibge->ListaCidades().GetObject(ibge->ListaCidades().Find(1200013, true));
    // The reply's "164.9" is kept as 164.
    EXPECT_EQ(c.Area, 164);
    // The reply lists 2022 with 100 and then 2010 with 90, so 90 is taken.
    EXPECT_EQ(c.Populacao, 90);
    // The cache file is written again with the statistics, in the two fields that held 0.
    EXPECT_NE(AnsiParaUtf8(LerArquivoBytes(Cache())).find("1200013|Cidade 1|12|AC|164|90"), std::string::npos);

    peer_.DefinirRegras(RegrasPadrao(json::array({{{"match", {{"path", "/pesquisas/"}}}, {"status", 500}}})));
    EXPECT_NE(Falha([&] { ibge->ObterEstatisticasCidadesUF(12); }), "");
    // A failed update must leave the lookup's cache setting as it was.
    EXPECT_EQ(ibge->CacheArquivo(), Cache());
}

TEST_F(IBGETeste, ServesTheFoundationsCityRoutines) {
    // The registration is global and its function captures the fixture. The lookup is given a bare
    // file name, and the folder passed to each routine decides where the file goes.
    RegistrarConsultaIBGE([this]() -> std::unique_ptr<IConsultaIBGE> { return Nova("ROZuIBGE.txt"); });
    EXPECT_EQ(CodigoIBGEDoMunicipio("Belo Horizonte", "MG", pasta_), 3106200);
    // The file is in the test's folder, not the program's, which shows that the folder argument
    // was applied to the bare name.
    EXPECT_TRUE(ArquivoExiste(Cache()));
    std::string uf;
    // The name is returned and the state comes back through uf, which starts empty.
    EXPECT_EQ(MunicipioDoCodigoIBGE(3106200, uf, pasta_), "Belo Horizonte");
    EXPECT_EQ(uf, "MG");
    // Removes the function before the fixture it captures is destroyed. The checks above are
    // EXPECT and not ASSERT, so a failed one does not return early and skip this line.
    RegistrarConsultaIBGE({});
}

// A name holding the cache's separator and a line break (as a service or a page may send it) stays one field of
// its own line: the next start finds one municipality, not a made-up second one.
TEST(TROZuIBGE, CacheLineNeverSplitsOnANamesSeparator) {
    TROZuIBGECidade cidade;
    cidade.CodMunicipio = 3106200;
    // Written into the file unchanged, this name would end its own line and start another with the
    // code 3199998.
    cidade.Municipio = "Belo|3199999|Falsa|31|MG|0|0\r\n3199998|Outra";
    cidade.CodUF = 31;
    cidade.UF = "MG";
    const std::string linha = cidade.AsString();
    EXPECT_EQ(linha.find_first_of("\r\n"), std::string::npos) << linha;
    TROZuIBGECidade lida;
    // Reads the line back as a later start would, so writing and reading are tested as a pair.
    lida.SetAsString(linha);
    EXPECT_EQ(lida.CodMunicipio, 3106200);
    // Each separator, carriage return and line feed becomes one space, which is why the line break
    // leaves two. The fields after the name keep their places, as the state below shows.
    EXPECT_EQ(lida.Municipio, "Belo 3199999 Falsa 31 MG 0 0  3199998 Outra");
    EXPECT_EQ(lida.UF, "MG");
}
