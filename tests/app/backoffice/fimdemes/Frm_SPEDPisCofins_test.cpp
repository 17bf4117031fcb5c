#include "app/backoffice/fimdemes/Frm_SPEDPisCofins.h"

#include <filesystem>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QUrl>

#include <gtest/gtest.h>

#include "ArquivosTeste.h"
#include "CteAtualFixture.h"
#include "TestPaths.h"
#include "app/backoffice/fimdemes/ArquivosFimDeMes.h"
#include "app/base/NavegadorSistema.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"

namespace {

namespace fs = std::filesystem;

const std::string Chave = "31230312345678000195570010000000451000000451";
const std::string ChaveMdfe = "31230312345678000195580010000000121000000129";
const std::string ChaveFora = "31230412345678000195570010000000461000000461";

// The month-end window of the main window of JanelaCteAtual on the company "ALFA", whose folder holds the files
// of CT-e 45 (key Chave) and manifest 12 (key ChaveMdfe), both of March 2023, and of CT-e 46 of April; the boxes
// on March 2023. The folder openings are recorded.
class FimDeMes : public JanelaCteAtual {
protected:
    FimDeMes() {
        empresas_.Conexao().Executar("UPDATE empresa SET Nome = 'ALFA'");
        DS("tblempresa").Refresh();
        empresa_ = estacao_.Instalacao() + "/ALFA/";
        for (const std::string& arquivo : std::vector<std::string>{
                 "cte/" + Chave + "-cte.xml", "cte/EVENTOS/" + Chave + "-cte.xml", "cte/45.pdf",
                 "cte/" + ChaveFora + "-cte.xml", "cte/46.pdf", "MDFE/" + ChaveMdfe + "-mdfe.XML", "MDFE/12.PDF"})
            GravarArquivoTexto(empresa_ + arquivo, "<" + arquivo + "/>");
        // A link inside the CT-e folder is not entered by the listing.
        fs::create_directory_symlink(empresa_ + "cte/EVENTOS", empresa_ + "cte/atalho");
        Inserir("notassai", {{"NotaFiscal", "45"},
                             {"Chave_acesso", QString::fromStdString(Chave)},
                             {"DataEmissao", QDate(2023, 3, 10)}});
        Inserir("notassai", {{"NotaFiscal", "46"},
                             {"Chave_acesso", QString::fromStdString(ChaveFora)},
                             {"DataEmissao", QDate(2023, 4, 1)}});
        Inserir("mdfe", {{"nummdfe", "12"},
                         {"chave_acesso", QString::fromStdString(ChaveMdfe)},
                         {"datahoraemissao", QDateTime(QDate(2023, 3, 31), QTime(23, 59))}});
        DefinirAbridorEndereco([this](const std::string& Url) { abertos_.push_back(Url); });
        janela_ = new TFrmSPEDPisCofins(modulo_, &J());
        janela_->show();
        janela_->dini->setDate(QDate(2023, 3, 1));
        janela_->dfim->setDate(QDate(2023, 3, 31));
        Caixas("2023", "MARÇO");
    }
    ~FimDeMes() override {
        delete janela_.data();
        DefinirAbridorEndereco({});
    }

    void Caixas(const char* Ano, const char* Mes) {
        janela_->ComboBox20->setEditText(QString::fromUtf8(Ano));
        janela_->ComboBox10->setEditText(QString::fromUtf8(Mes));
    }
    void Clicar(const char* Botao) {
        auto* botao = janela_->findChild<QAbstractButton*>(Botao);
        ASSERT_NE(botao, nullptr) << Botao;
        botao->click();
    }
    std::vector<std::string> Listados() {
        std::vector<std::string> itens;
        for (int i = 0; i < janela_->ListBox1->count(); ++i)
            itens.push_back(janela_->ListBox1->item(i)->text().toStdString());
        return itens;
    }
    std::string Url(const std::string& Pasta) {
        return QUrl::fromLocalFile(QString::fromStdString(Pasta)).toString().toStdString();
    }

    std::string empresa_;
    std::vector<std::string> abertos_;
    QPointer<TFrmSPEDPisCofins> janela_;
};

TEST_F(FimDeMes, PeriodoDoMesEConfirma) {
    delete janela_.data();
    janela_ = new TFrmSPEDPisCofins(modulo_, &J());
    janela_->show();
    EXPECT_TRUE(janela_->isMaximized());
    EXPECT_EQ(janela_->windowTitle(), "Relatorios");
    EXPECT_EQ(janela_->dini->date(), QDate(2023, 3, 1));
    EXPECT_EQ(janela_->dfim->date(), QDate(2023, 3, 31));
    EXPECT_EQ(janela_->ComboBox20->currentText(), "2021");
    EXPECT_EQ(janela_->ComboBox10->currentText(), "ESCOLHA  O MES");
    janela_->dini->setDate(QDate(2024, 2, 10));
    Clicar("BitBtn1");
    EXPECT_EQ(janela_->ComboBox20->currentText(), "2024");
    EXPECT_EQ(janela_->ComboBox10->currentText(), "FEVEREIRO");
}

// The XML files of the period go into the month folder under their own names, an existing folder differing only
// in case taking them; the list holds them and the file of the same name in a sub-folder; the folder is opened.
TEST_F(FimDeMes, CapturarCtesCopiaOsXmlDoPeriodo) {
    for (const char* existente : {"", "março"}) {
        SCOPED_TRACE(existente);
        fs::remove_all(empresa_ + "2023");
        abertos_.clear();
        if (*existente) fs::create_directories(empresa_ + "2023/" + existente);
        const std::string mes = empresa_ + "2023/" + (*existente ? existente : "MARÇO") + "/";
        Clicar("BitBtn5");
        EXPECT_EQ(NomesNaPasta(mes), (std::set<std::string>{Chave + "-cte.xml", ChaveMdfe + "-mdfe.XML"}));
        EXPECT_EQ(LerArquivoBytes(mes + Chave + "-cte.xml"), "<cte/" + Chave + "-cte.xml/>");
        EXPECT_EQ(Listados(), (std::vector<std::string>{empresa_ + "cte/" + Chave + "-cte.xml",
                                                        empresa_ + "cte/EVENTOS/" + Chave + "-cte.xml",
                                                        empresa_ + "MDFE/" + ChaveMdfe + "-mdfe.XML"}));
        EXPECT_EQ(NomesNaPasta(empresa_ + "2023").size(), 0u);
        size_t meses = 0;
        for (const auto& e : fs::directory_iterator(empresa_ + "2023")) meses += e.is_directory();
        EXPECT_EQ(meses, 12u);
        EXPECT_EQ(abertos_, std::vector<std::string>{Url(mes)});
        EXPECT_NE(janela_->lblResultado->text().toStdString().find("2. Cópias que falharam: 0."), std::string::npos)
            << janela_->lblResultado->text().toStdString();
    }
}

// PDF copies carry their prefixes; a second run overwrites; a folder standing where a copy goes fails that copy
// alone, and the closing line says so.
TEST_F(FimDeMes, CapturarPdfsSobrescreveEContaFalhas) {
    const std::string mes = empresa_ + "2023/MARÇO/";
    Clicar("BitBtn2");
    EXPECT_EQ(NomesNaPasta(mes), (std::set<std::string>{"CTE-45.pdf", "Mdfe-12.PDF"}));
    EXPECT_EQ(Listados(), (std::vector<std::string>{empresa_ + "cte/45.pdf", empresa_ + "MDFE/12.PDF"}));

    GravarArquivoTexto(empresa_ + "MDFE/12.PDF", "<novo/>");
    fs::remove(mes + "CTE-45.pdf");
    fs::create_directory(mes + "CTE-45.pdf");
    Clicar("BitBtn2");
    EXPECT_EQ(LerArquivoBytes(mes + "Mdfe-12.PDF"), "<novo/>");
    EXPECT_TRUE(fs::is_directory(mes + "CTE-45.pdf"));
    const std::string resultado = janela_->lblResultado->text().toStdString();
    EXPECT_NE(resultado.find(": 1. Cópias que falharam: 1."), std::string::npos) << resultado;
    EXPECT_NE(resultado.find("CTE-45.pdf"), std::string::npos) << resultado;
    EXPECT_EQ(abertos_, (std::vector<std::string>{Url(mes), Url(mes)}));
    janela_->showNormal();
    janela_->resize(1024, 600);
    GravarImagem(janela_, "TFrmSPEDPisCofins");
}

// Boxes that would name a folder outside the company's, or none of the months: the message names the box, and
// nothing is made, copied or opened.
TEST_F(FimDeMes, CaixasInvalidasNaoCopiamNada) {
    const struct {
        const char *Ano, *Mes, *Mensagem;
    } casos[] = {
        {"2023", "ESCOLHA  O MES", "O mês \"ESCOLHA  O MES\" não é válido: escolha um dos meses da lista."},
        {"../x", "MARÇO", "O ano \"../x\" não é válido: informe o ano com quatro dígitos."},
        {"2023", "../MARÇO", "O mês \"../MARÇO\" não é válido: escolha um dos meses da lista."},
        {"20233", "MARÇO", "O ano \"20233\" não é válido: informe o ano com quatro dígitos."},
        {"", "MARÇO", "O ano \"\" não é válido: informe o ano com quatro dígitos."},
    };
    const std::vector<std::string> antes = ArquivosAbaixo(estacao_.Base());
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Ano) + " " + c.Mes);
        Caixas(c.Ano, c.Mes);
        prompter_.EsperarMensagem(c.Mensagem);
        Clicar("BitBtn5");
        EXPECT_EQ(ArquivosAbaixo(estacao_.Base()), antes);
        EXPECT_FALSE(fs::exists(empresa_ + "2023"));
        EXPECT_TRUE(abertos_.empty());
    }
    // Letter case does not matter for the month.
    Caixas("2023", "março");
    Clicar("BitBtn5");
    EXPECT_TRUE(fs::exists(empresa_ + "2023/MARÇO/" + Chave + "-cte.xml"));
}

// Stored keys and numbers that would name a file elsewhere look for nothing.
TEST_F(FimDeMes, ChavesENumerosNaoSaemDaPasta) {
    GravarArquivoTexto(estacao_.Instalacao() + "/x-cte.XML", "fora");
    GravarArquivoTexto(estacao_.Instalacao() + "/y.PDF", "fora");
    Inserir("notassai", {{"NotaFiscal", "../../y"}, {"Chave_acesso", "../../x"}, {"DataEmissao", QDate(2023, 3, 11)}});
    for (const char* botao : {"BitBtn5", "BitBtn2"}) Clicar(botao);
    for (const std::string& a : ArquivosAbaixo(empresa_ + "2023"))
        EXPECT_EQ(LerArquivoBytes(a).find("fora"), std::string::npos) << a;
    EXPECT_EQ(NomesNaPasta(empresa_ + "2023/MARÇO").size(), 4u);
}

// The listing finds the name whatever its case, in the folder and below it, without entering links.
TEST(ArquivosFimDeMes, AddFilesToListDesceSemSeguirAtalhos) {
    const std::string pasta = PastaTemporariaTeste() + "/";
    for (const char* a : {"cte/A.xml", "cte/b/a.XML", "cte/b/c/a.xml", "cte/b/outro.xml", "fora/a.xml"})
        GravarArquivoTexto(pasta + a, "x");
    fs::create_directory_symlink(pasta + "fora", pasta + "cte/link");
    std::vector<std::string> lista;
    AddFilesToList("a.xml", pasta + "cte", true, lista);
    EXPECT_EQ(lista, (std::vector<std::string>{pasta + "cte/A.xml", pasta + "cte/b/a.XML", pasta + "cte/b/c/a.xml"}));
    lista.clear();
    AddFilesToList("a.xml", pasta + "cte/", false, lista);
    EXPECT_EQ(lista, std::vector<std::string>{pasta + "cte/A.xml"});
}

// The folder is listed once for the whole copy: what each document lists is what AddFilesToList finds for its
// file in the tree, whatever the letter case, in the same order.
TEST(ArquivosFimDeMes, ListadosComoAddFilesToList) {
    const std::string empresa = PastaTemporariaTeste() + "/BETA/";
    std::vector<TDocumentoFimDeMes> ctes;
    for (int i = 1; i <= 30; ++i) {
        const std::string chave = std::string(42, '3') + (i < 10 ? "0" : "") + std::to_string(i);
        ctes.push_back({std::to_string(i), chave});
        GravarArquivoTexto(empresa + "cte/" + chave + (i % 2 ? "-cte.XML" : "-CTE.xml"), "x");
        if (i % 3 == 0) GravarArquivoTexto(empresa + "cte/2023/" + chave + "-cte.xml", "x");
        if (i % 5 == 0) GravarArquivoTexto(empresa + "cte/a/b/" + chave + "-Cte.XML", "x");
    }
    const TResultadoFimDeMes r = CopiarArquivosFimDeMes(
        {.Empresa = empresa, .Ano = "2023", .Mes = "junho", .Captura = TCapturaFimDeMes::Xml, .Ctes = ctes},
        [](const std::string&) {});
    EXPECT_EQ(r.Copiados, 30);
    std::vector<std::string> esperados;
    for (const TDocumentoFimDeMes& d : ctes) AddFilesToList(d.Chave + "-cte.XML", empresa + "cte/", true, esperados);
    EXPECT_EQ(r.Listados.size(), 30u + 10u + 6u);
    EXPECT_EQ(r.Listados, esperados);
}

}  // namespace

namespace {

// Keys that are not 44 digits and numbers that could name another place look for nothing; the others find their
// files whatever the case of the names.
TEST(ArquivosFimDeMes, ChavesENumerosProcurados) {
    const std::string empresa = PastaTemporariaTeste() + "/ALFA/";
    const std::string chave(44, '1');
    const struct {
        const char* Caso;
        TCapturaFimDeMes Captura;
        std::string Numero, Chave;
        const char* Copia;  // null: nothing copied
    } casos[] = {
        {"chave", TCapturaFimDeMes::Xml, "1", chave, "-cte.xml"},
        {"43 dígitos", TCapturaFimDeMes::Xml, "1", chave.substr(1), nullptr},
        {"45 dígitos", TCapturaFimDeMes::Xml, "1", chave + "1", nullptr},
        {"letra", TCapturaFimDeMes::Xml, "1", chave.substr(1) + "a", nullptr},
        {"sem chave", TCapturaFimDeMes::Xml, "1", "", nullptr},
        {"número", TCapturaFimDeMes::Pdf, "7", chave, "CTE-7.pdf"},
        {"barra", TCapturaFimDeMes::Pdf, "../7", chave, nullptr},
        {"contrabarra", TCapturaFimDeMes::Pdf, "..\\7", chave, nullptr},
        {"pontos", TCapturaFimDeMes::Pdf, "7..", chave, nullptr},
        {"controle", TCapturaFimDeMes::Pdf, "7\n", chave, nullptr},
        {"vazio", TCapturaFimDeMes::Pdf, "", chave, nullptr},
    };
    for (const char* a : {"CTE/7.pdf", "CTE/7..pdf", "CTE/.pdf", "CTE/7\n.PDF", "CTE/-cte.XML"})
        GravarArquivoTexto(empresa + a, "x");
    GravarArquivoTexto(empresa + "CTE/" + chave + "-CTE.xml", "x");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        std::filesystem::remove_all(empresa + "2023");
        const TResultadoFimDeMes r = CopiarArquivosFimDeMes({.Empresa = empresa,
                                                             .Ano = "2023",
                                                             .Mes = "maio",
                                                             .Captura = c.Captura,
                                                             .Ctes = {{c.Numero, c.Chave}},
                                                             .Manifestos = {}},
                                                            [](const std::string&) {});
        EXPECT_EQ(r.PastaMes, empresa + "2023/MAIO/");
        const std::set<std::string> esperado =
            c.Copia ? std::set<std::string>{(*c.Copia == '-' ? chave + "-CTE.xml" : c.Copia)} : std::set<std::string>{};
        EXPECT_EQ(NomesNaPasta(r.PastaMes), esperado);
        EXPECT_EQ(r.Copiados, c.Copia ? 1 : 0);
        EXPECT_TRUE(r.Falhas.empty());
    }
}

}  // namespace
