// The contents of an authorized manifest at several workstations: while the server holds it sent (or its
// authorization is kept on disk) and neither closed nor cancelled, no road of the desk adds, changes or removes its
// document lines, vehicle or what it declares; once closed or cancelled, they may change again.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "BuscasMdfeFixture.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "platform/rtl/Arquivos.h"

namespace manifestoautorizado_test {

namespace {

using TTabela = std::vector<std::vector<std::string>>;

constexpr const char* Chave = "31230312345678000199580010000000051000000050";
constexpr const char* Protocolo = "958000000000005";

const std::string RecusaEnviado = std::string("O MDF-e 5 foi autorizado pela SEFAZ (protocolo ") + Protocolo +
                                  ") e não está encerrado nem cancelado: os seus documentos, veículos e condutores "
                                  "não podem ser incluídos, alterados nem excluídos. Nada foi gravado.";

// A clerk's action on the desk that would change manifest 5: Agir drives it (Permitida: the desk lets it go, its
// question answered yes), Feita tells from the server whether it changed the manifest.
struct TAcao {
    const char* Nome;
    std::function<void(bool Permitida)> Agir;
    std::function<bool()> Feita;
    bool PorMensagem = false;  // its refusal told in a message box, not the error box
};

// Manifest 5 (the carrier's) holding the lines of CT-e 8 and 7 picked, with the vehicle and unloading city the picks
// gave it, and manifest 6 after it; CT-e 9 free to pick.
class ConteudoFixo : public BuscasMdfe {
protected:
    ConteudoFixo() {
        for (const char* n : {"7", "8", "9"}) Cte(n, std::string("K") + n);
        Manifesto("6", 0, {});
    }

    void Preparar() {
        for (const char* tabela : {"mdfe_nfs", "mdfe_veiculo", "mdfe_mun_descarga"})
            banco_.Conexao().Executar(std::string("DELETE FROM `") + tabela + "`");
        banco_.Conexao().Executar(
            "UPDATE `mdfe` SET `enviado` = 0, `encerrado` = 0, `cancelado` = 0, `chave_acesso` = NULL, "
            "`protocolo` = NULL");
        banco_.Conexao().Executar(
            "UPDATE `notassai` SET `TipoDocFisc` = '1', `ClasFisc_A` = NULL, `mdfeenviado` = '0'");
        banco_.Conexao().Executar("UPDATE `itensnota` SET `incluidomdfe` = '0', `mdfeenviado` = '0'");
        Escolher("8");
        Escolher("7");
        M().resize(1366, 768);
        M().show();  // its first showing stands on the last manifest
        QApplication::processEvents();
        IrPara("5");
        for (const char* nome : {"tblmdfe_nfs", "tblmdfe_veiculo", "tblmdfe_mun_descarga"}) DS(nome).Refresh();
    }

    void ClicarNaLinha(QTableView* Grade, int Linha) {
        QTest::mouseClick(Grade->viewport(), Qt::LeftButton, {},
                          Grade->visualRect(Grade->model()->index(Linha, 0)).center());
    }

    bool Ha(const std::string& Sql) { return !Consultar(Sql).empty(); }

    std::vector<TAcao> Acoes() {
        return {
            {"Excluir CTE/NFE",
             [this](bool Permitida) {
                 ClicarNaLinha(M().gradeDocumentos, 0);
                 const std::string nf = DS("tblmdfe_nfs").FieldByName("nf").AsString();
                 if (Permitida)
                     prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE " + nf + " do MDF-e 5?", true);
                 ClicarComMouse(M().btnExcluirDoc);
             },
             [this] { return Consultar("SELECT COUNT(*) FROM `mdfe_nfs`")[0][0] == "1"; }},
            {"grade de documentos",
             [this](bool) {
                 DigitarNaCelula(M().gradeDocumentos, M().gradeDocumentos->model()->index(0, 7), "AV-MUDADA");
                 ClicarNaLinha(M().gradeDocumentos, 1);
             },
             [this] { return Ha("SELECT 1 FROM `mdfe_nfs` WHERE `averbacao` = 'AV-MUDADA'"); }},
            {"grade do veículo",
             [this](bool) {
                 DigitarNaCelula(M().gradeVeiculo, M().gradeVeiculo->model()->index(0, 0), "XYZ9Z99");
                 ClicarComMouse(M().findChild<QToolButton*>("navVeiculoGravar"));
             },
             [this] { return Ha("SELECT 1 FROM `mdfe_veiculo` WHERE `placa` = 'XYZ9Z99'"); }},
            {"Selecionar CTE/NF",
             [this](bool) {
                 QTimer::singleShot(0, [this] {
                     if (QApplication::activeModalWidget() == &L()) Escolher("9");
                 });
                 ClicarComMouse(M().btnSelecionar);
                 QApplication::processEvents();
             },
             [this] { return Ha("SELECT 1 FROM `mdfe_nfs` WHERE `nf` = '9'"); }},
            {"Localizar Notas já aberta",
             [this](bool) {
                 L().show();
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(&L()));
                 EscolherComCliques("9");
                 L().hide();
             },
             [this] { return Ha("SELECT 1 FROM `mdfe_nfs` WHERE `nf` = '9'"); }, true},
            {"Informações Adicionais e Proximo",
             [this](bool) {
                 Digitar(M().edtinfadicionais, "Carga alterada");
                 ClicarComMouse(M().btnProximo);
             },
             [this] { return Ha("SELECT 1 FROM `mdfe` WHERE `inf_adicionais` = 'Carga alterada'"); }},
            {"Gravar",
             [this](bool) {
                 ClicarNaLinha(M().listaDescarga, 0);
                 // The manifest has no vehicle yet: "+" under the vehicle grid begins it.
                 ClicarComMouse(M().findChild<QToolButton*>("navVeiculoIncluir"));
                 Digitar(M().edtcapkg, "99999");
                 Digitar(M().edtcapm3, "60");
                 Digitar(M().edttara, "8000");
                 ClicarComMouse(M().btnGravar);
             },
             [this] { return Ha("SELECT 1 FROM `mdfe_veiculo` WHERE `capacidadekg` = '99999'"); }},
        };
    }
};

// The desk of station A stands on manifest 5 unsent when station B records its authorization (and then its closing
// or its cancellation, as their events record them). Each action of A on the lines or the vehicle: refused by name
// while the manifest is sent and open, nothing written and the desk showing what the server holds; done on a closed or
// cancelled manifest.
TEST_F(ConteudoFixo, ManifestoEnviadoEmOutraEstacao) {
    struct TEstado {
        const char* Nome;
        const char* Depois;  // what B's event records after the authorization
    };
    const TEstado estados[] = {{"enviado", nullptr},
                               {"encerrado", "UPDATE `mdfe` SET `encerrado` = 1 WHERE `nummdfe` = '5'"},
                               {"cancelado", "UPDATE `mdfe` SET `cancelado` = 1 WHERE `nummdfe` = '5'"}};
    for (const TEstado& e : estados)
        for (const TAcao& a : Acoes()) {
            SCOPED_TRACE(std::string(e.Nome) + ": " + a.Nome);
            Preparar();
            const std::unique_ptr<TOutraMesa> b = OutraMesa("5");
            b->Mesa->GravarAutorizacao("5", Chave, Protocolo);
            if (e.Depois) b->Modulo.zconection_talvi.Executar(e.Depois);
            EXPECT_FALSE(M().ckenviado->isChecked());
            const bool permitida = e.Depois != nullptr;
            const TTabela antes = Tabelas();
            if (!permitida)
                a.PorMensagem ? prompter_.EsperarMensagem(RecusaEnviado) : prompter_.EsperarErro(RecusaEnviado);
            a.Agir(permitida);
            EXPECT_EQ(a.Feita(), permitida);
            if (permitida) continue;
            EXPECT_EQ(Tabelas(), antes);
            EXPECT_TRUE(M().ckenviado->isChecked());
            EXPECT_EQ(DS("tblmdfe_nfs").RecordCount(), 2);
            for (const char* nome : {"tblmdfe_nfs", "tblmdfe_veiculo"}) EXPECT_FALSE(DS(nome).Editando()) << nome;
            EXPECT_TRUE(M().edtcapkg->text().isEmpty()) << M().edtcapkg->text().toStdString();
        }
}

// Station B's record of the authorization of manifest 5 holds its transaction open while A's vehicle grid posts a
// plate: the post waits for the manifest's lock and, once B commits, is refused from the row B left.
TEST_F(ConteudoFixo, GradeEsperaAAutorizacaoEmCurso) {
    Preparar();
    std::atomic<bool> clicado = false;
    const auto b = TransacaoAbertaEmOutraEstacao(
        std::string("UPDATE `mdfe` SET `enviado` = 1, `protocolo` = '") + Protocolo + "' WHERE `nummdfe` = '5'",
        [&] { return clicado.load(); });
    DigitarNaCelula(M().gradeVeiculo, M().gradeVeiculo->model()->index(0, 0), "XYZ9Z99");
    prompter_.EsperarErro(RecusaEnviado);
    ClicarComMouse(M().findChild<QToolButton*>("navVeiculoGravar"));
    clicado = true;
    b->Terminar();
    EXPECT_EQ(b->Falha, "");
    EXPECT_FALSE(Ha("SELECT 1 FROM `mdfe_veiculo` WHERE `placa` = 'XYZ9Z99'"));
    EXPECT_EQ(DS("tblmdfe_veiculo").FieldByName("placa").AsString(), "ABC1D23");
}

// This station's "Gerar MDFe" was authorized and the record's write failed: the row holds the key, unsent, and the
// processed file of the key holds the authorization. Every action on the manifest is refused, saying that the
// authorization is kept and that "Gerar MDFe" finishes it; nothing is written.
TEST_F(ConteudoFixo, AutorizacaoGuardadaNaoGravada) {
    const std::string recusa = std::string("O MDF-e 5 foi autorizado pela SEFAZ (protocolo ") + Protocolo +
                               "), mas não foi possível gravá-lo no banco de dados: clique em Gerar MDFe de novo para "
                               "concluir. Até lá, o MDF-e não pode ser alterado nem excluído.";
    std::vector<TAcao> acoes = Acoes();
    acoes.push_back({"Excluir MDFE Atual", [this](bool) { ClicarComMouse(M().btnExcluir); },
                     [this] { return !Ha("SELECT 1 FROM `mdfe` WHERE `nummdfe` = '5'"); }, true});
    for (const TAcao& a : acoes) {
        SCOPED_TRACE(a.Nome);
        Preparar();
        banco_.Conexao().Executar("UPDATE `mdfe` SET `chave_acesso` = ?", {Chave});
        const std::string pasta = CaminhoComBarra(M().Sessao().Pastas().MDFe);
        std::filesystem::create_directories(pasta);
        const std::string ambiente = "<tpAmb>" + TipoAmbienteToStr(M().Sessao().Ambiente()) + "</tpAmb>";
        std::ofstream(pasta + Chave + "-mdfe.xml")
            << "<mdfeProc><MDFe><infMDFe Id=\"MDFe" << Chave << "\"><ide>" << ambiente
            << "</ide></infMDFe></MDFe><protMDFe><infProt>" << ambiente << "<chMDFe>" << Chave
            << "</chMDFe><cStat>100</cStat><nProt>" << Protocolo << "</nProt></infProt></protMDFe></mdfeProc>";
        const TTabela antes = Tabelas();
        a.PorMensagem ? prompter_.EsperarMensagem(recusa) : prompter_.EsperarErro(recusa);
        a.Agir(false);
        EXPECT_FALSE(a.Feita());
        EXPECT_EQ(Tabelas(), antes);
        EXPECT_EQ(DS("tblmdfe_nfs").RecordCount(), 2);
    }
}

}  // namespace

}  // namespace manifestoautorizado_test
