/*
 * Builds the MDF-e desk that the tests drive, on a test company placed in Belo Horizonte, and
 * seeds the rows the desk works with. Rows go straight into the database through Inserir, so a
 * dataset that is already open shows them only after a refresh, which IrPara does for the
 * manifests. Marcas and Linhas read the tables back with their own queries, not through the desk's
 * datasets. Two further helpers play a second station: one as a bare transaction on a thread, the
 * other as a complete module, window and desk.
 */
#include "MesaMdfeFixture.h"

#include <atomic>

#include <QTest>

#include "app/dados/ConfiguracaoBanco.h"

// The company row is changed and tblempresa read again before the desk is made, so the desk starts
// with the new city.
MesaMdfe::MesaMdfe() {
    empresas_.Conexao().Executar(
        "UPDATE `empresa` SET `Cidade` = 'BELO HORIZONTE', `Codcidade` = '3106200' WHERE `Nome` = 'ALFA BETA'");
    DS("tblempresa").Refresh();
    NovaMesa();
}

MesaMdfe::~MesaMdfe() { delete mesa_.data(); }

// With WA_DeleteOnClose off, closing the desk does not destroy it, so the object stays the
// fixture's to delete. The QPointer becomes null if the desk is destroyed elsewhere, and deleting
// null does nothing.
void MesaMdfe::NovaMesa() {
    delete mesa_.data();
    mesa_ = new TFRMMDFENEW(J().Sessao(), &J());
    mesa_->setAttribute(Qt::WA_DeleteOnClose, false);
    mesa_->FormShow();
}

void MesaMdfe::CteComChave(const std::string& Numero, const std::string& Chave) {
    Inserir("notassai", {{"NotaFiscal", QString::fromStdString(Numero)},
                         {"Chave_acesso", QString::fromStdString(Chave)},
                         {"Saida", "X"},
                         {"Enviada", 1},
                         {"TipoDocFisc", "1"}});
    Inserir("itensnota", {{"NumNota", QString::fromStdString(Numero)}, {"Cor", QString::fromStdString(Chave)}});
}

void MesaMdfe::Manifesto(const std::string& Numero, int Enviado, const std::vector<TLinhaDoc>& Linhas) {
    const QString n = QString::fromStdString(Numero);
    Inserir("mdfe", {{"nummdfe", n}, {"enviado", Enviado}, {"ufcarga", "MG"}, {"uf", "MG"}});
    for (const TLinhaDoc& l : Linhas)
        Inserir("mdfe_nfs", {{"nummdfe", n},
                             {"nf", QString::fromStdString(l.Nf)},
                             {"chave", QString::fromStdString(l.Chave)},
                             {"VALORNF", l.Valor},
                             {"PESOB", QString::fromStdString(l.Peso)}});
}

// A failed ASSERT_TRUE returns from this function only; the caller goes on with whatever row is
// current.
void MesaMdfe::IrPara(const std::string& Numero) {
    TDataSet& mdfe = DS("tblmdfe");
    mdfe.Refresh();
    ASSERT_TRUE(mdfe.Locate("nummdfe", {QString::fromStdString(Numero)}));
}

std::unique_ptr<TEstacaoParalela> MesaMdfe::TransacaoAbertaEmOutraEstacao(const std::string& Sql,
                                                                          std::function<bool()> Terminou) {
    // Shared and captured by value, because the thread goes on using the flag after this function
    // has returned.
    auto escrito = std::make_shared<std::atomic<bool>>(false);
    const std::string banco = banco_.Nome();
    auto estacao = std::make_unique<TEstacaoParalela>([=](TEstacaoParalela& E) {
        TParametrosConexao p = ParametrosServidorTeste();
        p.Banco = banco;
        TConexaoBanco conexao(p);
        conexao.Conectar();
        E.Esperar();
        EmTransacao(conexao, [&] {
            conexao.Executar(Sql);
            *escrito = true;
            // The flag is set before this wait and inside the transaction, so the caller resumes
            // while the locks of Sql are still held.
            EsperarSessaoBloqueada(conexao, banco, Terminou);
        });
    });
    estacao->Vai = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return *escrito || estacao->Terminada; }, 10000));
    return estacao;
}

// Gives an empty list when no record has the key, and just three values when the record has no
// line. NotaFiscal is fetched fourth only to find that line, the one with the lowest ITEM.
std::vector<std::string> MesaMdfe::Marcas(const std::string& Chave) {
    const auto nota = Consultar(
        "SELECT `TipoDocFisc`, COALESCE(CAST(`ClasFisc_A` AS CHAR), ''), `mdfeenviado`, `NotaFiscal` FROM `notassai` "
        "WHERE `Chave_acesso` = '" +
        Chave + "'");
    if (nota.empty()) return {};
    std::vector<std::string> marcas(nota[0].begin(), nota[0].begin() + 3);
    const auto item =
        Consultar("SELECT `incluidomdfe`, `mdfeenviado`, `cteenviado` FROM `itensnota` WHERE `NumNota` = '" +
                  nota[0][3] + "' ORDER BY `ITEM` LIMIT 1");
    if (!item.empty()) marcas.insert(marcas.end(), item[0].begin(), item[0].end());
    return marcas;
}

int MesaMdfe::Linhas(const std::string& Tabela, const std::string& Vinculo, const std::string& Numero) {
    return std::stoi(
        Consultar("SELECT COUNT(*) FROM `" + Tabela + "` WHERE `" + Vinculo + "` = '" + Numero + "'")[0][0]);
}

// Takes things down against the order of their making: the desk stands on the window, and the
// window on the module whose connections close last.
TOutraMesa::~TOutraMesa() {
    delete Mesa.data();
    Janela.reset();
    Modulo.FecharConexao(TBancoEsquema::Empresa);
    Modulo.FecharConexao(TBancoEsquema::Empresas);
}

std::unique_ptr<TOutraMesa> MesaMdfe::OutraMesa(const std::string& Numero) {
    auto outra = std::make_unique<TOutraMesa>();
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresas.Banco = empresas_.Nome();
    outra->Modulo.ConfigurarConexoes(config);
    outra->Modulo.zconection_talvi.Conectar();
    outra->Modulo.zconection_talviemp.Conectar();
    outra->Modulo.DataSet("tblempresa").Open();
    for (const char* nome : {"tblnota", "tblitensnota"}) outra->Modulo.DataSet(nome).Open();
    outra->Janela = std::make_unique<Tfrmnota>(outra->Modulo);
    outra->Janela->bancoEmpresas = empresas_.Nome();
    outra->Mesa = new TFRMMDFENEW(outra->Janela->Sessao(), outra->Janela.get());
    outra->Mesa->setAttribute(Qt::WA_DeleteOnClose, false);
    outra->Mesa->FormShow();
    // EXPECT rather than ASSERT, since a function that returns a value cannot use the fatal form.
    EXPECT_TRUE(outra->Modulo.DataSet("tblmdfe").Locate("nummdfe", {QString::fromStdString(Numero)})) << Numero;
    return outra;
}
