/*
 * Fills the test database with carriers, cities and CT-e rows and drives the pick windows over
 * them, by direct calls or by mouse and keyboard. Rows go in through Inserir, the windows list
 * them through the data sets that DS finds by name, and Consultar reads back what a pick stored. A
 * test therefore inserts its rows first, picks next and compares last. Where a table is changed by
 * SQL behind an open data set, the data set is refreshed before it is used again.
 */
#include "BuscasMdfeFixture.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/JanelasTeste.h"
#include "app/base/JanelasVizinhas.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/mdfe/regtransp.h"

BuscasMdfe::BuscasMdfe() {
    RegistrarJanelasMdfe();
    Manifesto("5", 0, {});
    // Without a WHERE this sets every manifest there is at this point; one that a test adds later
    // keeps what Manifesto gives it.
    banco_.Conexao().Executar("UPDATE `mdfe` SET `tipoemitente` = 'Transportadora'");
    IrPara("5");
    for (const char* nome : {"tblmdfe_nfs", "tblmdfe_veiculo", "tblmdfe_mun_descarga", "tblmdfe_localcarga"})
        DS(nome).Refresh();
    // The window is made from its class name, so the cast leaves notas_ null if another type comes
    // back.
    notas_ = dynamic_cast<Tfrmlocnotas*>(CriarJanela("Tfrmlocnotas", "Localizar Notas", &J()));
}

// The main window owns this one too. If it was deleted already, the QPointer holds null and the
// delete does nothing.
BuscasMdfe::~BuscasMdfe() { delete notas_.data(); }

void BuscasMdfe::Cte(const std::string& Numero, const std::string& Chave, const TColunas& Nota,
                     const std::vector<TColunas>& Itens) {
    const QString n = QString::fromStdString(Numero);
    TColunas nota = {{"NotaFiscal", n},
                     {"Chave_acesso", QString::fromStdString(Chave)},
                     {"Saida", "X"},
                     {"Enviada", 1},
                     {"TipoDocFisc", "1"},
                     {"mdfeenviado", "0"},
                     {"averbacao", "AV-" + n},
                     {"Transportador", "JOSE DA SILVA"},
                     {"Cnpj/CpfTRANSP", "12345678909"},
                     {"Campo2", "RNTRC01"},
                     {"PlacaVeiculo", "ABC1D23"},
                     {"UFveiculo", "MG"}};
    // A column given by the caller replaces the default of the same name, and a new one is
    // appended, so the insert names no column twice: {"PlacaVeiculo", "abc-1d23"} takes the place
    // of "ABC1D23".
    for (const auto& c : Nota) {
        auto igual = std::find_if(nota.begin(), nota.end(), [&](const auto& p) { return p.first == c.first; });
        if (igual != nota.end())
            igual->second = c.second;
        else
            nota.push_back(c);
    }
    Inserir("notassai", nota);
    int i = 0;
    // One invoice line per element, even an empty one, which takes the defaults alone.
    // LocalEstoque counts from 1 in each call: the second line of CT-e 20 gets "NF20-2".
    for (const TColunas& extra : Itens) {
        TColunas item = {{"NumNota", n},
                         {"LocalEstoque", QString("NF%1-%2").arg(n).arg(++i)},
                         {"FCI", "BELO HORIZONTE"},
                         {"Modbc", "MG"},
                         {"Referencia", "3106200"},
                         {"QteComprada", "1"},
                         {"ValorUnit", 10.0},
                         {"ValorTotal", 2500.0},
                         {"ICMSSN500", "30110000"},
                         {"Descprod", "CLIENTE " + n},
                         {"IPI", "09/03/2023"},
                         {"incluidomdfe", "0"},
                         {"mdfeenviado", "0"},
                         {"cteenviado", "0"}};
        for (const auto& c : extra) {
            auto igual = std::find_if(item.begin(), item.end(), [&](const auto& p) { return p.first == c.first; });
            if (igual != item.end())
                igual->second = c.second;
            else
                item.push_back(c);
        }
        Inserir("itensnota", item);
    }
}

// Works without the mouse: the box's text filters the list, and the row is made current before
// Selecionar acts on it. RecNo counts from 1, so Linha 0 is record 1. A failed ASSERT leaves only
// this method, not the calling test.
void BuscasMdfe::Escolher(const std::string& Numero, int Linha) {
    L().edtCte->setText(QString::fromStdString(Numero));
    TDataSet& lista = DS("tblqitensnotassai");
    ASSERT_GT(lista.RecordCount(), Linha) << "CT-e " << Numero;
    lista.SetRecNo(Linha + 1);
    L().Selecionar();
}

void BuscasMdfe::EscolherComCliques(const std::string& Numero) {
    Digitar(L().edtCte, Numero);
    // visualRect answers in the viewport's coordinates, so the clicks are sent to the viewport and
    // not to the grid itself.
    const QRect linha = L().DBGrid1->visualRect(L().DBGrid1->model()->index(0, 1));
    QTest::mouseClick(L().DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
    QTest::mouseDClick(L().DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
}

// Meant to be taken before and after a pick and compared whole. The fixed ORDER BY keeps unchanged
// tables equal, and the query put ahead of its rows shows which table differs; six empty tables
// give six one-cell rows.
std::vector<std::vector<std::string>> BuscasMdfe::Tabelas() {
    std::vector<std::vector<std::string>> linhas;
    for (const char* sql :
         {"SELECT * FROM `notassai` ORDER BY `INDEX`", "SELECT * FROM `itensnota` ORDER BY `ITEM`",
          "SELECT * FROM `mdfe` ORDER BY `id`", "SELECT * FROM `mdfe_nfs` ORDER BY `id`",
          "SELECT * FROM `mdfe_veiculo` ORDER BY `id`", "SELECT * FROM `mdfe_mun_descarga` ORDER BY `id`"}) {
        linhas.push_back({sql});
        for (auto& l : Consultar(sql)) linhas.push_back(std::move(l));
    }
    return linhas;
}

// Some columns hold other things than their names say: a pick copies the plate from Usuario, the
// vehicle's state from Ultacesso and the RNTRC from Contato.
void BuscasMdfe::Transportadora(const std::string& Cnpj, const std::string& Nome, const std::string& Placa) {
    Inserir("transp", {{"CNPJ", QString::fromStdString(Cnpj)},
                       {"Nome", QString::fromStdString(Nome)},
                       {"InscEstadual", "0620012345678"},
                       {"Usuario", QString::fromStdString(Placa)},
                       {"Ultacesso", "SP"},
                       {"Contato", "RNTRC-" + QString::fromStdString(Cnpj)},
                       {"Cidade", "SAO PAULO"},
                       {"Estado", "SP"}});
}

void BuscasMdfe::Cidade(const std::string& Codigo, const std::string& Nome, const std::string& Uf) {
    // The state's code is the first two digits of the city's: 3106200 gives 31.
    Inserir("ibge", {{"Codest", QString::fromStdString(Codigo.substr(0, 2))},
                     {"CODCIDADE", QString::fromStdString(Codigo)},
                     {"Estado", QString::fromStdString(Uf)},
                     {"DESCCIDADE", QString::fromStdString(Nome)}});
}

void BuscasMdfe::CopiarDaTransportadora(Tfrmregtransp& Transp, const char* Modo, const char* Nome,
                                        const char* ColunaMdfe, const char* ColunaCte, const char* Copiado,
                                        const std::string& Recusa) {
    using TTabela = std::vector<std::vector<std::string>>;
    const bool mdfe = *Modo != '\0';
    banco_.Conexao().Executar("DELETE FROM `mdfe_veiculo`");
    DS("tblmdfe_veiculo").Refresh();
    // Set anew in each call, because a pick for the manifest's vehicle leaves the mode at " ",
    // which stops further clicks.
    Transp.motorista = Modo;
    Transp.show();
    Digitar(Transp.edtNome, Nome);
    QTableView* grade = Transp.DBGrid1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return grade->model()->rowCount() == 1; }));
    if (!Copiado) prompter_.EsperarErro((mdfe ? "O MDF-e" : "O CT-e") + Recusa);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grade->visualRect(grade->model()->index(0, 2)).center());
    EXPECT_EQ(Transp.isVisible(), !Copiado);
    // The vehicle is read from the database, where a refusal must leave no row at all. The CT-e's
    // value is read from the data set, because the pick leaves that record in edit, not yet
    // stored.
    if (mdfe)
        EXPECT_EQ(Consultar("SELECT `" + std::string(ColunaMdfe) + "` FROM `mdfe_veiculo`"),
                  Copiado ? TTabela{{Copiado}} : TTabela{});
    else
        EXPECT_EQ(DS("tblnota").FieldByName(ColunaCte).AsString(), Copiado ? Copiado : "");
    // Drops the unposted edit, so that the next case starts from the stored columns.
    DS("tblnota").Cancel();
    Transp.hide();
}
