/*
 * Builds the program's datasets and data sources from the rows of DefinicoesDataSets and hands
 * them out by name. The constructor makes every dataset first, then links details to masters, then
 * adds the remaining data sources. The position in dataSets_ is the position in the definitions,
 * which the linking and DataSetsDaTroca rely on. For a change of company, the module lists what to
 * open again, closes a connection's datasets and points the connections at new parameters. Schema
 * statements are run by name on the connection that their own definition gives.
 */
#include "app/dados/module.h"

#include <algorithm>

#include "app/dados/ChavesUnicas.h"
#include "app/dados/InstrucoesEsquema.h"
#include "app/dados/NomesRegistros.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Data sources declared without a dataset.
constexpr const char* FontesSemDataSet[] = {"DTSITENSPED", "dtsitensnotasintegra", "dtsvazio"};
// Data sources through which typing does not start an edit.
constexpr const char* FontesSemEdicaoAutomatica[] = {"DataSource2", "dtsclientes"};

// "Data DESC" loses its last five characters and gives the column "Data", descending; a text
// without that ending is taken whole as an ascending column, and null means no order.
std::vector<TOrdem> OrdemDoTexto(const char* Texto) {
    if (!Texto) return {};
    std::string campo = Texto;
    const bool descendente = EndsStr(" DESC", campo);
    if (descendente) campo.resize(campo.size() - 5);
    return {{campo, descendente}};
}

std::vector<TFieldDef> CamposDaDefinicao(const TDefinicaoDataSet& D) {
    // A query has to give TabelaCampos, since its TabelaOuSql is a statement and not the name of a
    // schema table.
    const char* tabela = D.TabelaCampos ? D.TabelaCampos : D.TabelaOuSql;
    std::vector<TFieldDef> campos = CamposDeclarados(TabelaEsquema(tabela));
    if (D.Campos) std::erase_if(campos, [&](const TFieldDef& c) { return !SameText(c.Nome, D.Campos); });
    return campos;
}

// Sets neither the master nor a data source: the constructor adds those for the module's own
// datasets, and NovaCopia relies on their absence.
std::unique_ptr<TDataSet> CriarDataSet(const TDefinicaoDataSet& D, TConexaoBanco& Conexao) {
    std::unique_ptr<TDataSet> ds;
    if (D.Tipo == TTipoDataSet::Tabela)
        ds = std::make_unique<TTable>(D.Nome, Conexao, D.TabelaOuSql);
    else
        ds = std::make_unique<TQuery>(D.Nome, Conexao, D.TabelaOuSql);
    ds->DefinirCampos(CamposDaDefinicao(D));
    ds->SetOrdem(OrdemDoTexto(D.Ordem));
    if (D.Filtro) ds->SetFilter(D.Filtro);
    // A filter function turns filtering on by itself; odFiltrado does so for a dataset whose
    // definition gives no function.
    ds->SetFiltered(D.Filtro || (D.Opcoes & odFiltrado));
    ds->SetReadOnly(D.Opcoes & odSomenteLeitura);
    ds->SetCachedUpdates(D.Opcoes & odCacheAtualizacoes);
    ds->SetWhereAll(D.Opcoes & odTodasColunas);
    ds->SetMantidoNoPostDoMestre(D.Opcoes & odMantidoNoPostDoMestre);
    ds->SetInclusaoMantidaNoPostDoMestre(D.Opcoes & odInclusaoMantidaNoPostDoMestre);
    return ds;
}

}  // namespace

Tfrmmodule::Tfrmmodule() : zconection_talvi(TParametrosConexao{}), zconection_talviemp(TParametrosConexao{}) {
    for (TConexaoBanco* c : {&zconection_talvi, &zconection_talviemp}) c->DefinirChavesUnicas(ChavesUnicas());
    const auto& definicoes = DefinicoesDataSets();
    for (const auto& d : definicoes) {
        dataSets_.push_back(CriarDataSet(d, Conexao(d.Banco)));
        // The raw pointer stays good while dataSets_ grows, because the vector moves the owning
        // pointers and not the datasets.
        if (d.FonteDados) fontes_.push_back({d.FonteDados, dataSets_.back().get(), true});
    }
    // A second pass, because a detail may be defined before its master, and DataSet raises for a
    // name not yet made.
    for (size_t i = 0; i < definicoes.size(); ++i)
        if (definicoes[i].Mestre)
            dataSets_[i]->SetMaster(&DataSet(definicoes[i].Mestre), definicoes[i].CampoDetalhe,
                                    definicoes[i].CampoMestre);
    for (const char* nome : FontesSemDataSet) fontes_.push_back({nome, nullptr, true});
    // Comes after both groups of data sources are in fontes_, since DataSource raises for a name
    // it does not find.
    for (const char* nome : FontesSemEdicaoAutomatica) DataSource(nome).AutoEdit = false;
    NomearRegistros(*this);
}

// Each dataset unlinks itself from its master and details when destroyed, in whatever order.
Tfrmmodule::~Tfrmmodule() = default;

void Tfrmmodule::ConfigurarConexoes(const TConfiguracaoBanco& Config) {
    zconection_talvi.DefinirParametros(Config.Empresa);
    zconection_talviemp.DefinirParametros(Config.Empresas);
}

TConexaoBanco& Tfrmmodule::Conexao(TBancoEsquema Banco) {
    return Banco == TBancoEsquema::Empresas ? zconection_talviemp : zconection_talvi;
}

void Tfrmmodule::FecharConexao(TBancoEsquema Banco) {
    TConexaoBanco& conexao = Conexao(Banco);
    // A closing master makes its open details read again; a failure there leaves the master closed, and the
    // detail is closed in its own turn.
    for (auto& ds : dataSets_) {
        // Compared by address: a dataset belongs to this connection only if it refers to this very
        // object.
        if (&ds->Conexao() != &conexao) continue;
        try {
            ds->Close();
        } catch (const std::exception&) {
        }
    }
    // Last, because the details read again while their masters close still need the connection.
    conexao.Desconectar();
}

TDataSet& Tfrmmodule::DataSet(std::string_view Nome) {
    for (auto& ds : dataSets_)
        if (SameText(ds->Name(), Nome)) return *ds;
    throw EBancoDados("O módulo de dados não tem o conjunto de dados " + std::string(Nome));
}

TTable& Tfrmmodule::Table(std::string_view Nome) {
    // An unknown name raises in DataSet; a known name of the other kind gives a null cast and the
    // message below.
    auto* t = dynamic_cast<TTable*>(&DataSet(Nome));
    if (!t) throw EBancoDados(std::string(Nome) + " não é uma tabela");
    return *t;
}

TQuery& Tfrmmodule::Query(std::string_view Nome) {
    auto* q = dynamic_cast<TQuery*>(&DataSet(Nome));
    if (!q) throw EBancoDados(std::string(Nome) + " não é uma consulta");
    return *q;
}

std::unique_ptr<TDataSet> Tfrmmodule::NovaCopia(std::string_view Nome) {
    const TDefinicaoDataSet& d = Definicao(Nome);
    return CriarDataSet(d, Conexao(d.Banco));
}

TDataSource& Tfrmmodule::DataSource(std::string_view Nome) {
    for (auto& f : fontes_)
        if (SameText(f.Name, Nome)) return f;
    throw EBancoDados("O módulo de dados não tem a fonte de dados " + std::string(Nome));
}

const TDefinicaoDataSet& Tfrmmodule::Definicao(std::string_view Nome) const {
    for (const auto& d : DefinicoesDataSets())
        if (SameText(d.Nome, Nome)) return d;
    throw EBancoDados("O módulo de dados não tem o conjunto de dados " + std::string(Nome));
}

std::vector<std::string> Tfrmmodule::DataSetsAbertosPor(TAbertoPor Momento) const {
    std::vector<std::string> nomes;
    // AbertoPor is a set of bits, so a definition marked apCriacao | apTroca appears in the lists
    // of both moments.
    for (const auto& d : DefinicoesDataSets())
        if (d.AbertoPor & Momento) nomes.emplace_back(d.Nome);
    return nomes;
}

// Masters before their details, so that each detail is read once for its master's row.
std::vector<std::string> Tfrmmodule::DataSetsDaTroca() const {
    std::vector<std::pair<int, std::string>> nomes;  // the number of masters above it, the name
    const auto& definicoes = DefinicoesDataSets();
    for (size_t i = 0; i < definicoes.size(); ++i) {
        const bool aberto = definicoes[i].Banco == TBancoEsquema::Empresa && dataSets_[i]->Active();
        // Kept if open now on the company's connection or marked apTroca, whether open or not.
        if (!aberto && !(definicoes[i].AbertoPor & apTroca)) continue;
        int mestres = 0;
        // Walks up to the top master: for A, its detail B and B's detail C, the counts are 0, 1
        // and 2. The chain must end in a dataset without a master, or the loop would not stop.
        for (const char* m = definicoes[i].Mestre; m; m = Definicao(m).Mestre) ++mestres;
        nomes.emplace_back(mestres, definicoes[i].Nome);
    }
    // Sorts by the count alone; being stable, it keeps the definitions' order among datasets of
    // the same depth.
    std::ranges::stable_sort(nomes, {}, &std::pair<int, std::string>::first);
    std::vector<std::string> ordem;
    for (auto& [mestres, nome] : nomes) ordem.push_back(std::move(nome));
    return ordem;
}

std::optional<std::string> Tfrmmodule::AjustarInstrucao(std::string_view Nome) {
    // A database error becomes a message for the caller to show, while other exceptions pass
    // through. The "::" reaches the free function, which this method's name hides.
    try {
        return ::AjustarInstrucao(Conexao(InstrucaoEsquema(Nome).Banco), Nome);
    } catch (const EBancoDados& e) {
        return "O programa não pôde conferir o banco de dados (" + std::string(Nome) + "): " + e.what() +
               ". O programa tenta de novo na próxima vez que for aberto.";
    }
}

bool Tfrmmodule::ExecutarInstrucao(std::string_view Nome, std::string* Erro) {
    // The guard also covers finding the statement by name, so an unknown one that raises a
    // standard exception gives false too. Erro may be null, and the cause is then dropped.
    try {
        return ::ExecutarInstrucao(Conexao(InstrucaoEsquema(Nome).Banco), Nome, Erro);
    } catch (const std::exception& e) {
        if (Erro) *Erro = e.what();
        return false;
    }
}
