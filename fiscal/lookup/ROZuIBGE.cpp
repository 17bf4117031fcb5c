/*
 * Answers searches for states and municipalities from lists in memory that are filled on demand,
 * from the cache first and then from the service. A search empties the previous result, loads the
 * municipalities it needs, copies the matches into FCidades and ends in FimBusca, which publishes
 * them. Loading municipalities starts from the state list, whose CidadesCarregadas flags tell what
 * still has to be downloaded. Finding sorts the shared lists, so an index into them holds only
 * until the next sort or change. Municipality downloads and their statistics are written back to
 * the cache.
 */
#include "fiscal/lookup/ROZuIBGE.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/ArquivoZip.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The 26 states and the Federal District; a shorter list makes ObterUFs download.
constexpr int TotalDeUFs = 27;
constexpr int CodigosPorLoteDeEstatisticas = 25;
// Also the exact text GetCompactado looks for, so that the header is not added twice.
constexpr const char* AceitarCompactado = "Accept-Encoding: deflate, gzip";

bool ComecaCom(const std::string& Dados, std::string_view Assinatura) {
    // Data shorter than the signature simply compares unequal.
    return Dados.compare(0, Assinatura.size(), Assinatura) == 0;
}

std::string DoisDigitos(int Codigo) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d", Codigo);
    return texto;
}

// Accepts "\n" and "\r\n" endings. A final break yields no extra line, while a blank line in the
// middle is kept as an empty string.
std::vector<std::string> LinhasDoTexto(const std::string& Texto) {
    std::vector<std::string> linhas;
    size_t inicio = 0;
    while (inicio < Texto.size()) {
        size_t fim = Texto.find('\n', inicio);
        if (fim == std::string::npos) fim = Texto.size();
        std::string linha = Texto.substr(inicio, fim - inicio);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        linhas.push_back(std::move(linha));
        inicio = fim + 1;
    }
    return linhas;
}

}  // namespace

TROZuIBGE::TROZuIBGE() = default;

std::string TROZuIBGE::CacheArquivo() const {
    if (FCacheArquivo.empty() || FCacheArquivo.find_first_of("/\\") != std::string::npos) return FCacheArquivo;
    return PastaDoPrograma() + FCacheArquivo;
}

void TROZuIBGE::SetIgnorarCaixaEAcentos(bool Valor) {
    if (Valor == FIgnorarCaixaEAcentos) return;
    FIgnorarCaixaEAcentos = Valor;
    // Makes the next ObterUFs read the cache again, whose records then get keys in the new
    // folding.
    FCacheLido = false;
    // Keys of municipalities that no cache file will replace must follow the new folding too.
    for (TROZuIBGECidades* lista : {&FListaCidades, &FCidades})
        for (int i = 0; i < lista->Count(); ++i) {
            // The record is replaced through SetObject instead of edited in place, because that
            // makes the list forget its order. A list still marked as sorted by name, but with
            // changed keys, would mislead the binary search in Find.
            auto c = std::make_unique<TROZuIBGECidade>(lista->GetObject(i));
            c->MunicipioIdx = ChaveDeBusca(c->Municipio);
            lista->SetObject(i, std::move(c));
        }
}

// Stored keys and searched names must both pass through here to be comparable. With folding on,
// "São Paulo" becomes "sao paulo".
std::string TROZuIBGE::ChaveDeBusca(const std::string& Nome) const {
    return FIgnorarCaixaEAcentos ? LowerCase(RemoverAcentos(Nome)) : Nome;
}

// --- Requests

std::string TROZuIBGE::Endereco(const std::string& Caminho) const {
    const std::string valor = FonteEnderecos ? FonteEnderecos(ChaveHost) : "";
    std::string base;
    try {
        base = EnderecoBase(valor, "https", ChaveHost);
    } catch (const EROZuException& e) {
        // Turned into the lookup's own exception type, so that callers need to catch just that one
        // for a bad address.
        throw EROZuIBGEException(e.what());
    }
    // Only the secure scheme: a setting that names http is refused by EnderecoBase for an https service.
    return base + Caminho;
}

void TROZuIBGE::GetCompactado(const std::string& URL) {
    bool pedido = false;
    // The headers stay in the request object between calls, hence the search for one already
    // there.
    for (const std::string& h : HTTPSend.Headers) pedido = pedido || h == AceitarCompactado;
    if (!pedido) HTTPSend.Headers.push_back(AceitarCompactado);
    HTTPMethod("GET", URL);
}

std::string TROZuIBGE::LerResposta() const {
    // The format is judged by the first bytes, not by a header: 1F 8B 08 opens gzip data, 78 9C a
    // zlib stream and "PK" 03 04 a zip entry. Anything else is taken as it came. Unpacking has to
    // precede the character decoding at the end.
    const std::string& corpo = HTTPSend.Document;
    std::string bytes;
    if (ComecaCom(corpo, "\x1F\x8B\x08") || ComecaCom(corpo, "\x78\x9C"))
        bytes = DescompactarGZip(corpo, LimiteDescompactacao);
    else if (ComecaCom(corpo, "PK\x03\x04"))
        bytes = LerPrimeiraEntradaZip(corpo, LimiteDescompactacao);
    else
        bytes = corpo;
    return TextoDaResposta(bytes, GetHeaderValue("Content-Type"));
}

// --- Loading

void TROZuIBGE::ObterUFs() {
    if (!FCacheLido) {
        CarregarCache();
        // Set after the read, so that an exception from CarregarCache leaves the cache to be tried
        // again.
        FCacheLido = true;
    }
    if (FListaUFs.Count() >= TotalDeUFs) return;
    // The download builds new records with CidadesCarregadas false, so the flags are saved by code
    // and put back afterwards. A cache holding just state 35 gives one state, fewer than 27: the
    // list is downloaded, and 35 keeps its flag and is not fetched again.
    std::set<int> carregadas;
    for (const TROZuIBGEUF& uf : FListaUFs)
        if (uf.CidadesCarregadas) carregadas.insert(uf.CodUF);
    FListaUFs.Clear();
    GetCompactado(Endereco("/api/v1/localidades/estados/"));
    FListaUFs.AddFromJSonStr(LerResposta());
    for (TROZuIBGEUF& uf : FListaUFs) uf.CidadesCarregadas = carregadas.count(uf.CodUF) > 0;
}

void TROZuIBGE::ObterCidades(int ACodUF) {
    ObterUFs();
    const int i = FListaUFs.Find(ACodUF);
    if (i < 0) throw EROZuIBGEException("Código da UF: " + std::to_string(ACodUF) + " inválido");
    if (FListaUFs.GetObject(i).CidadesCarregadas) return;
    HTTPGet(Endereco("/api/v1/localidades/estados/" + DoisDigitos(ACodUF) + "/municipios"));
    FListaCidades.AddFromJSonStr(LerResposta());
    // Set after the reply has been parsed, so a failed download is repeated next time. The index
    // comes from the Find above; nothing in between may sort or refill FListaUFs.
    FListaUFs.GetObject(i).CidadesCarregadas = true;
    SalvarCache();
}

void TROZuIBGE::ObterCidades(const std::string& AUF) {
    if (FListaUFs.Empty()) ObterUFs();
    const int codigo = FListaUFs.UFToCodUF(AUF);
    // UFToCodUF gives -1 for letters it does not know.
    if (codigo <= 0) throw EROZuIBGEException("UF: " + AUF + " inválida");
    ObterCidades(codigo);
}

void TROZuIBGE::ObterCidades() {
    ObterUFs();
    bool todas = true;
    for (const TROZuIBGEUF& uf : FListaUFs) todas = todas && uf.CidadesCarregadas;
    if (todas) return;
    // The reply covers the whole country, so municipalities of states loaded earlier would
    // otherwise appear twice.
    FListaCidades.Clear();
    HTTPGet(Endereco("/api/v1/localidades/municipios"));
    FListaCidades.AddFromJSonStr(LerResposta());
    for (TROZuIBGEUF& uf : FListaUFs) uf.CidadesCarregadas = true;
    SalvarCache();
}

// --- Searches

void TROZuIBGE::IniciarBusca() {
    // Searches call this before checking their arguments, so a refused search leaves an empty
    // result and not the previous one.
    FCidades.Clear();
    FEncontradas.clear();
    RespHTTP.Clear();
}

int TROZuIBGE::FimBusca() {
    // Filled before the event fires, so the handler sees both forms of the result.
    for (const TROZuIBGECidade& c : FCidades) FEncontradas.push_back({c.UF, c.Municipio, c.CodMunicipio});
    if (OnBuscaEfetuada) OnBuscaEfetuada(*this);
    return FCidades.Count();
}

int TROZuIBGE::BuscarPorCodigo(int ACodMun) {
    IniciarBusca();
    if (ACodMun == 0) throw EROZuIBGEException("Código do Município deve ser informado");
    // The first two digits of a municipality's code are its state: 3550308 gives "35", and state
    // 35 is loaded. ObterCidades refuses a prefix that names no state.
    const std::string digitos = std::to_string(ACodMun).substr(0, 2);
    int codUF = 0;
    std::from_chars(digitos.data(), digitos.data() + digitos.size(), codUF);
    ObterCidades(codUF);
    const int i = FListaCidades.Find(ACodMun, true);
    // A code that is not in the list is no error; the search returns 0.
    if (i >= 0) FCidades.Copy(FListaCidades.GetObject(i));
    return FimBusca();
}

int TROZuIBGE::BuscarPorNome(const std::string& ACidade, const std::string& AUF, bool Exata) {
    IniciarBusca();
    if (Trim(ACidade).empty()) throw EROZuIBGEException("Nome do Município deve ser informado");
    int codUF = 0;
    if (!Trim(AUF).empty()) {
        codUF = UFToCodUF(Trim(AUF));
        if (codUF <= 0) throw EROZuIBGEException("UF " + AUF + " não encontrada");
        ObterCidades(codUF);
    } else
        ObterCidades();

    const std::string chave = ChaveDeBusca(ACidade);
    // The list is sorted by key, so matches stand together from the first key not below the wanted
    // one: "sao" starts at the first name with that prefix and stops at the first without it. The
    // max turns the -1 of an empty list into a loop that does not run.
    for (int i = std::max(0, FListaCidades.Find(chave, false)); i < FListaCidades.Count(); ++i) {
        const TROZuIBGECidade& c = FListaCidades.GetObject(i);
        const bool confere = Exata ? c.MunicipioIdx == chave : c.MunicipioIdx.compare(0, chave.size(), chave) == 0;
        if (!confere) break;
        // Skips rather than stops, because namesakes from other states may stand between the
        // matches.
        if (codUF != 0 && c.CodUF != codUF) continue;
        FCidades.Copy(c);
        if (Exata) break;
    }
    return FimBusca();
}

int TROZuIBGE::BuscarPorcUF(int AcUF) {
    IniciarBusca();
    ObterCidades(AcUF);
    // State 35 gives 3500000, which is not above any seven-digit code starting with 35, so Find
    // lands on the state's first municipality. The rest follow directly until CodUF changes.
    for (int i = std::max(0, FListaCidades.Find(AcUF * 100000, false)); i < FListaCidades.Count(); ++i) {
        if (FListaCidades.GetObject(i).CodUF != AcUF) break;
        FCidades.Copy(FListaCidades.GetObject(i));
    }
    return FimBusca();
}

// Unknown letters arrive as -1, which ObterCidades refuses.
int TROZuIBGE::BuscarPorUF(const std::string& AUF) { return BuscarPorcUF(UFToCodUF(Trim(AUF))); }

int TROZuIBGE::UFToCodUF(const std::string& AUF) {
    if (FListaUFs.Empty()) ObterUFs();
    return FListaUFs.UFToCodUF(AUF);
}

// --- Cache

void TROZuIBGE::CarregarCache() {
    const std::string arquivo = CacheArquivo();
    if (arquivo.empty() && !OnLerCache) return;
    std::vector<std::string> linhas;
    bool tratado = false;
    if (OnLerCache) OnLerCache(linhas, tratado);
    if (!tratado) {
        // Lines left by a handler that did not set tratado are discarded, and the file is read
        // instead.
        linhas.clear();
        if (ArquivoExiste(arquivo)) {
            // Whole days: with a limit of 7, a file 7.9 days old counts as 7 and is read, while
            // one 8 days old is deleted. The absolute value makes a date in the future age the
            // same way.
            const double idade = std::floor(std::fabs(Now() - DataModificacaoArquivo(arquivo)));
            if (CacheDiasValidade > 0 && idade > CacheDiasValidade)
                std::remove(arquivo.c_str());
            else
                linhas = LinhasDoTexto(AnsiParaUtf8(LerArquivoBytes(arquivo)));
        }
    }
    // Checked before the lists are cleared, so a missing or expired cache leaves what is in
    // memory.
    if (linhas.empty()) return;
    FListaUFs.Clear();
    FListaCidades.Clear();
    for (const std::string& linha : linhas) {
        try {
            // Tells the two kinds of line apart: "35|SP|..." has its first bar at position 2,
            // while a municipality's seven-digit code puts it at 7.
            if (linha.find('|') == 2) {
                auto uf = std::make_unique<TROZuIBGEUF>();
                uf->SetAsString(linha);
                // SalvarCidades writes a state's line only along with its municipalities, so the
                // line itself shows that they are loaded.
                uf->CidadesCarregadas = true;
                FListaUFs.Add(std::move(uf));
            } else {
                TROZuIBGECidade c;
                c.SetAsString(linha);
                // Copy builds the search key, which the cache line does not hold.
                FListaCidades.Copy(c);
            }
        } catch (const EROZuIBGEException&) {
            // A damaged line only costs that record, which the next download brings back.
        }
    }
}

std::vector<std::string> TROZuIBGE::SalvarCidades() {
    std::vector<std::string> linhas;
    // Sorting by code groups the municipalities by state, so one state line per change of CodUF is
    // enough.
    FListaCidades.SortByCodMunicipio();
    int ufAtual = -1;
    for (const TROZuIBGECidade& c : FListaCidades) {
        if (c.CodUF != ufAtual) {
            ufAtual = c.CodUF;
            const int i = FListaUFs.Find(c.CodUF);
            if (i >= 0) linhas.push_back(FListaUFs.GetObject(i).AsString());
        }
        linhas.push_back(c.AsString());
    }
    return linhas;
}

namespace {

void GravarLinhas(const std::string& Arquivo, const std::vector<std::string>& Linhas) {
    std::string texto;
    for (const std::string& l : Linhas) texto += l + "\r\n";
    GravarArquivoAtomico(Arquivo, Utf8ParaAnsi(texto));
}

}  // namespace

void TROZuIBGE::SalvarCidades(const std::string& AFile, bool Overwrite) {
    if (Trim(AFile).empty()) throw EROZuIBGEException("Nome do Arquivo não informado");
    if (!Overwrite && ArquivoExiste(AFile)) throw EROZuIBGEException("Arquivo " + AFile + " já existente");
    GravarLinhas(AFile, SalvarCidades());
}

void TROZuIBGE::SalvarCache() {
    const std::string arquivo = CacheArquivo();
    if (arquivo.empty() && !OnGravarCache) return;
    // With either table empty the save stops here, before an existing cache could be overwritten
    // with nothing.
    if (FListaUFs.Empty()) throw EROZuIBGEException("Tabelas de UF não está na memória");
    if (FListaCidades.Empty()) throw EROZuIBGEException("Tabelas de Cidades não está na memória");
    std::vector<std::string> linhas = SalvarCidades();
    bool tratado = false;
    if (OnGravarCache) OnGravarCache(linhas, tratado);
    if (!tratado && !arquivo.empty()) GravarLinhas(arquivo, linhas);
}

// --- Statistics

void TROZuIBGE::ObterEstatisticasCidades(const std::string& ListaMunicipios) {
    GetCompactado(Endereco("/api/v1/pesquisas/indicadores/29167|29171/resultados/" + ListaMunicipios));
    FListaCidades.ParseJSonStat(LerResposta());
    SalvarCache();
}

void TROZuIBGE::ObterEstatisticasCidade(int ACodMunicipio) { ObterEstatisticasCidades(std::to_string(ACodMunicipio)); }

void TROZuIBGE::ObterEstatisticasCidadesUF(int ACodUF) {
    ObterCidades(ACodUF);
    std::vector<int> codigos;
    for (int i = std::max(0, FListaCidades.Find(ACodUF * 100000, false)); i < FListaCidades.Count(); ++i) {
        if (FListaCidades.GetObject(i).CodUF != ACodUF) break;
        codigos.push_back(FListaCidades.GetObject(i).CodMunicipio);
    }
    {
        // Each batch would rewrite the cache; it is written once, after the last.
        struct TRestaurarCache {
            // Refers to FCacheArquivo itself and puts the name back when the block ends, even if a
            // batch throws.
            std::string& nome;
            std::string antes;
            ~TRestaurarCache() { nome = antes; }
        } restaurar{FCacheArquivo, FCacheArquivo};
        // With no name and no OnGravarCache handler, SalvarCache returns at once.
        FCacheArquivo.clear();
        std::string lote;
        for (size_t i = 0; i < codigos.size(); ++i) {
            lote += std::to_string(codigos[i]) + "|";
            // Sends a full batch or the remainder: 60 codes go out as 25, 25 and 10.
            if ((i + 1) % CodigosPorLoteDeEstatisticas == 0 || i + 1 == codigos.size()) {
                ObterEstatisticasCidades(lote);
                lote.clear();
            }
        }
    }
    // Must follow the block, where the file name has been restored.
    SalvarCache();
}

void TROZuIBGE::ObterEstatisticasCidadesUF(const std::string& AUF) {
    const int codigo = UFToCodUF(AUF);
    // Unknown letters are ignored without an exception.
    if (codigo > 0) ObterEstatisticasCidadesUF(codigo);
}

void TROZuIBGE::ObterEstatisticasUF() {
    std::string lista;
    // Asks about the states already in memory and loads none itself, so ObterUFs has to come
    // first.
    for (const TROZuIBGEUF& uf : FListaUFs) lista += DoisDigitos(uf.CodUF) + "|";
    GetCompactado(Endereco("/api/v1/pesquisas/indicadores/48980|48985/resultados/" + lista));
    FListaUFs.ParseJSonStat(LerResposta());
}
