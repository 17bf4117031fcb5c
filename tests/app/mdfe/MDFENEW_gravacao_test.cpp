// "Gravar" of the MDF-e desk at several workstations and over a link that fails: the totals kept beside the
// document lines are those of the lines the server holds, a manifest has one vehicle, and a save that failed keeps
// what was typed and stores it once afterwards.

#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "MontarManifestoFixture.h"
#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/ExclusaoAposFalha.h"
#include "fiscal/mdfe/ROZuMDFe.h"

namespace mdfenew_gravacao_test {

namespace {

const std::string NaoGravado =
    " A mesa mostra o que havia antes desta ação, com o que foi digitado; o MDF-e será lido de novo do servidor "
    "antes da próxima gravação.";

// The vehicle's capacities and tare as a clerk types them.
struct TVeiculo {
    const char *Kg, *M3, *Tara;
};

void DigitarVeiculo(TFRMMDFENEW& Mesa, const TVeiculo& V) {
    // A manifest without a vehicle shows its fields closed: "+" under the vehicle grid begins it.
    if (Mesa.edtcapkg->isReadOnly()) ClicarComMouse(Mesa.findChild<QToolButton*>("navVeiculoIncluir"));
    Digitar(Mesa.edtcapkg, V.Kg);
    Digitar(Mesa.edtcapm3, V.M3);
    Digitar(Mesa.edttara, V.Tara);
}

// The desk shown, and the first unloading city of its list clicked (the city the checks of "Gravar" ask for).
void MostrarEEscolherCidade(TFRMMDFENEW& Mesa) {
    Mesa.resize(1366, 768);
    Mesa.show();
    QApplication::processEvents();
    QTableView* lista = Mesa.listaDescarga;
    ASSERT_GT(lista->model()->rowCount(), 0);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(0, 0)).center());
    ASSERT_FALSE(Mesa.edtcodmundescarga->text().isEmpty());
}

class DuasMesas : public MontarManifesto {
protected:
    // Manifest 1 of MontarManifesto alone, with its two lines (750 and 600 kg each), no vehicle and no totals.
    void NovoManifesto() {
        for (const char* tabela : {"mdfe", "mdfe_localcarga", "mdfe_uf_percurso", "mdfe_veiculo", "mdfe_mun_descarga",
                                   "mdfe_nfs", "mdfe_reboque"})
            Atualizar(std::string("DELETE FROM `") + tabela + "`");
        chaves_.clear();
        Preparar();
        Atualizar("DELETE FROM `mdfe_veiculo`");
        Atualizar("UPDATE `mdfe` SET `nf1a` = NULL, `pesobruto` = NULL");
    }
    std::vector<std::vector<std::string>> Veiculos() {
        return Consultar("SELECT `capacidadekg`, `capacidadem3`, `tara` FROM `mdfe_veiculo` WHERE `num_mdfe` = '1'");
    }
};

// Station B's desk shows the manifest with its two lines; station A, whose desk shows a third line picked meanwhile
// (750, 600 kg), types a vehicle and a remark and saves; B types another vehicle and saves, after A or while A's save
// holds its transaction open (B then is refused, keeping its typing, and saves again). The manifest keeps the totals
// of the three stored lines and one vehicle, B's; a line picked later at a third station is declared too when B
// builds the manifest.
TEST_F(DuasMesas, TotaisDasLinhasGuardadasEUmVeiculo) {
    struct Caso {
        const char* Descricao;
        bool DuranteA;
    };
    for (const Caso& c : {Caso{"one after the other", false}, Caso{"at once", true}}) {
        SCOPED_TRACE(c.Descricao);
        NovoManifesto();
        const std::unique_ptr<TOutraMesa> b = OutraMesa("1");
        MostrarEEscolherCidade(*b->Mesa);
        Linha(13, "CAMPINAS", "AV13");
        Escolher();
        MostrarEEscolherCidade(M());
        DigitarVeiculo(M(), {"15000", "50", "7000"});
        Digitar(M().edtinfadicionais, "Carga de A");
        DigitarVeiculo(*b->Mesa, {"20000", "60", "8000"});

        int observador = 0;
        if (c.DuranteA) {
            b->Modulo.zconection_talvi.Executar("SET SESSION innodb_lock_wait_timeout = 1");
            prompter_.EsperarErroIniciado("");
            // B's "Gravar" as A's save writes the manifest row, its lock held.
            observador = DS("tblmdfe").Observar([&](TMudancaDataSet Mudanca, int) {
                if (Mudanca != TMudancaDataSet::AntesGravar || !modulo_.zconection_talvi.EmTransacao()) return;
                DS("tblmdfe").DeixarDeObservar(observador);
                ClicarComMouse(b->Mesa->btnGravar);
            });
        }
        ClicarComMouse(M().btnGravar);
        if (c.DuranteA) {
            ASSERT_FALSE(prompter_.Registro.empty());
            EXPECT_TRUE(prompter_.Registro.back().ends_with(NaoGravado)) << prompter_.Registro.back();
            EXPECT_EQ(b->Mesa->edtcapkg->text().toStdString(), "20000");
        }
        ClicarComMouse(b->Mesa->btnGravar);

        EXPECT_EQ(Consultar("SELECT `nf1a`, `pesobruto`, `inf_adicionais` FROM `mdfe` WHERE `nummdfe` = '1'"),
                  (std::vector<std::vector<std::string>>{{"2250", "1800", "Carga de A"}}));
        EXPECT_EQ(Veiculos(), (std::vector<std::vector<std::string>>{{"20000", "60", "8000"}}));
        TDataSet& mdfeB = b->Modulo.DataSet("tblmdfe");
        EXPECT_DOUBLE_EQ(mdfeB.FieldByName("nf1a").AsFloat(), 2250);
        EXPECT_EQ(b->Modulo.DataSet("tblmdfe_nfs").RecordCount(), 3);

        Linha(14, "CAMPINAS", "AV14");
        b->Mesa->ROZuMDFe1().Manifestos().Clear();
        ASSERT_TRUE(b->Mesa->MontarManifesto("1"));
        const mdfe::TMDFe& manifesto = b->Mesa->ROZuMDFe1().Manifestos().Items(0).MDFe;
        EXPECT_DOUBLE_EQ(manifesto.tot.vCarga, 3000);
        EXPECT_DOUBLE_EQ(manifesto.tot.qCarga, 2400);
        EXPECT_EQ(prompter_.Registro.size(), c.DuranteA ? 1u : 0u);
    }
}

// Two workstations on a manifest without vehicle each open the owner panel, type an owner and click its "Salvar",
// one after the other: the manifest has one vehicle, with the owner typed last.
TEST_F(MesaMdfe, SalvarProprietarioEmDuasEstacoesUmVeiculo) {
    Manifesto("5", 0, {});
    IrPara("5");
    const std::unique_ptr<TOutraMesa> b = OutraMesa("5");
    for (TFRMMDFENEW* mesa : {&M(), b->Mesa.data()}) {
        mesa->resize(1366, 768);
        mesa->show();
        ClicarComMouse(mesa->findChild<QPushButton*>("btnInformarProprietario"));
    }
    Digitar(M().edtpropnome, "Dono de A");
    Digitar(b->Mesa->edtpropnome, "Dono de B");
    ClicarComMouse(M().findChild<QPushButton*>("btnSalvarProprietario"));
    ClicarComMouse(b->Mesa->findChild<QPushButton*>("btnSalvarProprietario"));
    EXPECT_EQ(Consultar("SELECT `nome` FROM `mdfe_veiculo` WHERE `num_mdfe` = '5'"),
              (std::vector<std::vector<std::string>>{{"Dono de B"}}));
    EXPECT_EQ(b->Mesa->edtpropnome->text().toStdString(), "Dono de B");
}

// Manifest 5 with two lines (1000 and 350, 500 and 100 kg), an unloading city and neither vehicle nor totals.
class GravarSemEnlace : public MesaMdfe {
protected:
    GravarSemEnlace() {
        CteComChave("101", "CHAVE-A");
        CteComChave("102", "CHAVE-B");
        Manifesto("5", 0, {{"101", "CHAVE-A", 1000, "500"}, {"102", "CHAVE-B", 350, "100"}});
        Inserir("mdfe_mun_descarga",
                {{"nummdfe", "5"}, {"municipio", "SAO PAULO"}, {"uf", "SP"}, {"CODMUN", "3550308"}});
    }
    std::vector<std::vector<std::string>> Guardado() {
        return Consultar(
            "SELECT COALESCE(`nf1a`, ''), COALESCE(`pesobruto`, ''), (SELECT COUNT(*) FROM `mdfe_veiculo` WHERE "
            "`num_mdfe` = '5') FROM `mdfe` WHERE `nummdfe` = '5'");
    }
};

// A "Gravar" with a vehicle typed whose COMMIT is lost unrun, or run with its reply lost, while the server refuses
// new sessions for a few seconds: the desk shows what it showed before, the typed vehicle still to be stored and
// no totals; once the server answers, the clerk's next "Gravar" stores the vehicle and the totals, once.
TEST_F(GravarSemEnlace, SegundoGravarGuardaVeiculoETotaisUmaVez) {
    constexpr int Recusa = 3;  // seconds the server refuses new sessions after the loss
    struct Caso {
        const char* Descricao;
        bool PerderPedido;
        std::vector<std::string> GuardadoAposFalha;  // nf1a, pesobruto, vehicles
    };
    const Caso casos[] = {
        {"COMMIT lost unrun", true, {"", "", "0"}},
        {"COMMIT run, its reply lost", false, {"1350.00", "600", "1"}},
    };
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        banco_.Conexao().Executar("DELETE FROM `mdfe_veiculo`");
        banco_.Conexao().Executar("UPDATE `mdfe` SET `nf1a` = NULL, `pesobruto` = NULL");
        NovaMesa();
        IrPara("5");
        MostrarEEscolherCidade(M());
        TRetransmissor retransmissor(
            {.Marca = "COMMIT", .Inteira = true, .PerderPedido = c.PerderPedido, .RecusaSegundos = Recusa});
        Religar(conexao, retransmissor.Atraves(direta));
        DigitarVeiculo(M(), {"20000", "60", "8000"});

        prompter_.EsperarErroIniciado("");
        ClicarComMouse(M().btnGravar);
        ASSERT_FALSE(prompter_.Registro.empty());
        EXPECT_TRUE(prompter_.Registro.back().ends_with(NaoGravado)) << prompter_.Registro.back();
        EXPECT_EQ(Guardado(), (std::vector<std::vector<std::string>>{c.GuardadoAposFalha}));
        EXPECT_EQ(DS("tblmdfe_veiculo").State(), TDataSetState::dsInsert);
        EXPECT_EQ(M().edtcapkg->text().toStdString(), "20000");
        EXPECT_EQ(M().edttara->text().toStdString(), "8000");
        EXPECT_TRUE(M().edtvalortotal->text().isEmpty()) << M().edtvalortotal->text().toStdString();
        EXPECT_TRUE(DS("tblmdfe").FieldByName("pesobruto").IsNull());

        QTest::qWait(Recusa * 1000 + 500);
        const size_t mensagens = prompter_.Registro.size();
        ClicarComMouse(M().btnGravar);
        EXPECT_EQ(prompter_.Registro.size(), mensagens) << prompter_.Registro.back();
        EXPECT_EQ(Guardado(), (std::vector<std::vector<std::string>>{{"1350.00", "600", "1"}}));
        EXPECT_EQ(Consultar("SELECT `capacidadekg`, `capacidadem3`, `tara` FROM `mdfe_veiculo`"),
                  (std::vector<std::vector<std::string>>{{"20000", "60", "8000"}}));
        EXPECT_EQ(DS("tblmdfe_veiculo").State(), TDataSetState::dsBrowse);
        EXPECT_DOUBLE_EQ(DS("tblmdfe").FieldByName("nf1a").AsFloat(), 1350);
        EXPECT_EQ(Marcas("CHAVE-A"), (std::vector<std::string>{"0", "5", "1", "1", "1", "1"}));
        Religar(conexao, direta);
    }
}

}  // namespace

// Manifests 2 (the lines of CT-e 8 and 9, both marked as in it) and 3 (a line of CT-e 7), the desk on 2.
class ExcluirSemEnlace : public MesaMdfe {
protected:
    ExcluirSemEnlace() {
        CteComChave("8", "CHAVE-8");
        CteComChave("9", "CHAVE-9");
    }
    void Preparar() {
        for (const char* tabela : {"mdfe", "mdfe_nfs"}) banco_.Conexao().Executar(std::string("DELETE FROM ") + tabela);
        Manifesto("2", 0, {{"8", "CHAVE-8", 100, "10"}, {"9", "CHAVE-9", 100, "10"}});
        Manifesto("3", 0, {{"7", "CHAVE-7", 100, "10"}});
        banco_.Conexao().Executar(
            "UPDATE `notassai` SET `TipoDocFisc` = '0', `ClasFisc_A` = '2' WHERE `NotaFiscal` IN ('8', '9')");
        NovaMesa();
        IrPara("2");
        DS("tblmdfe_nfs").First();
    }
    // The manifests, their lines (manifest:CT-e) and the marks of CT-e 8 and 9 (TipoDocFisc and the manifest).
    std::string Guardado() {
        return Consultar(
            "SELECT CONCAT_WS(' | ', (SELECT GROUP_CONCAT(`nummdfe` ORDER BY 0 + `nummdfe`) FROM `mdfe`), "
            "(SELECT GROUP_CONCAT(CONCAT(`nummdfe`, ':', `nf`) ORDER BY `nummdfe`, `nf`) FROM `mdfe_nfs`), "
            "(SELECT GROUP_CONCAT(CONCAT(`NotaFiscal`, ':', `TipoDocFisc`, COALESCE(CAST(`ClasFisc_A` AS CHAR), '')) "
            "ORDER BY `NotaFiscal`) FROM `notassai` WHERE `NotaFiscal` IN ('8', '9')))")[0][0];
    }
};

// "Excluir MDFE Atual" on manifest 2 and "Excluir CTE/NFE" on its line of CT-e 8, run by ExcluirAposFalhaDoEnlace:
// after the lost COMMIT the desk keeps showing them, and the next click acts on them alone; only the CT-e of the line
// deleted is marked free.
TEST_F(ExcluirSemEnlace, SegundoExcluirSoNoQueAMesaMostra) {
    const auto preparar = [this] { Preparar(); };
    const auto botao = [this](const char* Nome) { return [this, Nome] { return M().findChild<QWidget*>(Nome); }; };
    const auto mostrado = [this](const char* DataSet, const char* Campo) {
        return [this, DataSet, Campo] { return DS(DataSet).FieldByName(Campo).AsString(); };
    };
    const auto guardado = [this] { return Guardado(); };
    TExclusaoJanela exclusoes[] = {
        {"Excluir MDFE Atual", preparar, botao("btnExcluir"), "", mostrado("tblmdfe", "nummdfe"), "2", guardado,
         "3 | 3:7 | 8:1,9:1",
         "O MDF-E 2 FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA. Os registros "
         "foram lidos de novo: confira-os antes de excluir."},
        {"Excluir CTE/NFE", preparar, botao("btnExcluirDoc"), "Tem Certeza Que Deseja Excluir o CTE 8 do MDF-e 2?",
         mostrado("tblmdfe_nfs", "nf"), "8", guardado, "2,3 | 2:9,3:7 | 8:1,9:02",
         "O CTE 8 DO MDF-E 2 FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA. Os "
         "registros foram lidos de novo: confira-os antes de excluir."},
    };
    for (TExclusaoJanela& e : exclusoes) {
        e.AcrescimoDoDataSet = false;  // the desk says itself that it shows what it showed before
        ExcluirAposFalhaDoEnlace(
            prompter_, [this]() -> TConexaoBanco& { return modulo_.zconection_talvi; }, e);
    }
}

}  // namespace mdfenew_gravacao_test
