/*
 * Checks the settings tab of the main window in two ways: by the text its controls carry and by
 * pictures of its pages. The text test gathers captions into one list, looks up the expected ones
 * in it, then tests tab titles, limits and tool tips directly. The picture test loads the
 * settings, puts sample values over them, shows the window and saves one image for each chosen set
 * of pages. It ends with two certificate windows fed from one list. Widgets without a member used
 * here are found by object name.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/RadioGroup.h"
#include "app/base/SelecionarCertificado.h"

namespace {

using TelaConfiguracao = JanelaConfiguracao;

// The search is recursive and goes by kind, not by place on the screen, so callers should look for
// a text, not a position. Check boxes and radio buttons come in through QAbstractButton. Raiz must
// not be null.
std::vector<std::string> Textos(QWidget* Raiz) {
    std::vector<std::string> textos;
    for (auto* l : Raiz->findChildren<QLabel*>()) textos.push_back(l->text().toStdString());
    for (auto* b : Raiz->findChildren<QAbstractButton*>()) textos.push_back(b->text().toStdString());
    for (auto* g : Raiz->findChildren<QGroupBox*>()) textos.push_back(g->title().toStdString());
    return textos;
}

// The labels and captions of the settings tab, as the window shows them.
TEST_F(TelaConfiguracao, TextosDosControles) {
    auto* aba = J().findChild<QWidget*>("TabComponentesFiscais");
    ASSERT_NE(aba, nullptr);
    const std::vector<std::string> textos = Textos(aba);
    // Texts are compared whole, byte for byte, so "Senha" does not satisfy "Senha:" and both are
    // listed.
    const char* esperados[] = {
        "SSLLib",
        "CryptLib",
        "HttpLib",
        "XMLSignLib",
        "Caminho",
        "Senha",
        "Número de Série",
        "Atualizar XML",
        "Exibir Erro Schema",
        "Retirar Acentos dos XMLs enviados",
        "Salvar Arquivos de Envio e Resposta",
        "Formato Alerta",
        "Forma de Emissão",
        "Modelo Documento Fiscal",
        "Versão Documento Fiscal",
        "Diretórios com os arquivos XSD(Schemas)",
        "Nuemro de Copias",
        "Selecione UF do Emitente:",
        "Selecione o Ambiente de Destino",
        "Produção",
        "Homologação",
        "Visualizar Mensagem",
        "Salvar envelope SOAP",
        "Ajustar Automaticamente prop. \"Aguardar\"",
        "Retorno de Envio",
        "Aguardar",
        "Tentativas",
        "Intervalo",
        "TimeOut",
        "SSLType NFE",
        "SSLType MDF",
        "DACTE",
        "Retrato",
        "Paisagem",
        "Logo Marca",
        "Servidor SMTP:",
        "Porta:",
        "Usuário:",
        "Senha:",
        "TLS",
        "SSL",
        "Mostrar?",
        "Receber uma copia",
        "Codificação da mensagem:",
        "Codificação do programa:",
        "Usar thread",
        "Salvar Configurações",
        "Verificar configuracoes do Proxy e SSL",
        "Reconfigurar ssl/tls",
    };
    for (const char* e : esperados) {
        SCOPED_TRACE(e);
        EXPECT_NE(std::find(textos.begin(), textos.end(), e), textos.end());
    }
    // Tab titles are painted by the tab bar and are not child labels, so Textos does not return
    // them. Each pair needs its title on some tab, at whatever index.
    const std::pair<const char*, const char*> pastas[] = {{"PageControlComponentes", "Configurações"},
                                                          {"PageControlConfiguracoes", "Certificado"},
                                                          {"PageControlRespostas", "XML Resposta"}};
    for (const auto& [nome, titulo] : pastas) {
        SCOPED_TRACE(nome);
        auto* pasta = aba->findChild<QTabWidget*>(nome);
        // A missing tab widget ends the whole test here, before the null pointer is used.
        ASSERT_NE(pasta, nullptr);
        std::vector<std::string> titulos;
        for (int i = 0; i < pasta->count(); ++i) titulos.push_back(pasta->tabText(i).toStdString());
        EXPECT_NE(std::find(titulos.begin(), titulos.end(), titulo), titulos.end());
    }
    EXPECT_EQ(J().cbUF->count(), 27);
    EXPECT_EQ(J().cbUF->itemText(0), "AC");
    // With 27 entries the last index is 26; the two ends pin the order of the list.
    EXPECT_EQ(J().cbUF->itemText(26), "TO");
    EXPECT_EQ(J().seTimeOut->minimum(), 1000);
    EXPECT_EQ(J().seTimeOut->maximum(), 999999);
    EXPECT_EQ(J().seTimeOut->singleStep(), 10);
    // The double space is part of the expected text.
    EXPECT_EQ(J().cbSSLType->toolTip(), "Depende de configuração de  SSL.HttpLib");
    EXPECT_EQ(J().edtAguardar->toolTip(), "Aguardar quantos segundos para primeira consulta de retorno de envio");
    EXPECT_TRUE(J().MemoResp->isReadOnly());
    EXPECT_TRUE(J().WBResposta->isReadOnly());
}

// Every page of the settings as PNG files under build/artefacts/app, for a look at clipping and accents, with
// values in the controls as after reading the settings.
TEST_F(TelaConfiguracao, ImagensDasPaginas) {
    // Reading comes first because it fills these same controls and would overwrite the sample
    // values.
    J().LerConfiguracao();
    J().edtCaminho->setText("/home/escritorio/certificados/Transportadora Ação.pfx");
    J().edtSenha->setText("Ação#1");
    J().edtNumSerie->setText("1004");
    J().edtHost->setText("smtp.transportadora-acao.com.br");
    J().edtPort->setText("465");
    J().edtUser->setText("fiscal@transportadora-acao.com.br");
    J().edtPassword->setText("Ação#2");
    J().edtLogoMarca->setText("/home/escritorio/logo.bmp");
    J().MemoResp->appendPlainText("Iniciando processo de envio.\n   CT-e 123 Ação");
    J().ExibirXML("<retConsStatServCte><xMotivo>Serviço em Operação</xMotivo></retConsStatServCte>", J().WBResposta);
    J().edtModuloPKCS11->setText("/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so");
    J().resize(1366, 768);
    J().show();
    // A page is drawn only while the tab widgets around it have it selected, so the outer ones are
    // set before the pictures.
    J().PageControl->setCurrentIndex(2);
    auto* config = J().findChild<QTabWidget*>("PageControlConfig");
    config->setCurrentWidget(J().findChild<QWidget*>("TabComponentesFiscais"));
    auto* componentes = J().findChild<QTabWidget*>("PageControlComponentes");
    auto* configuracoes = J().findChild<QTabWidget*>("PageControlConfiguracoes");
    auto* respostas = J().findChild<QTabWidget*>("PageControlRespostas");
    // One picture: its file name suffix and the page index for each of the three inner tab
    // widgets. "webservice" with 0, 2, 1 opens the third configuration page and the second answer
    // page.
    struct Pagina {
        const char* Nome;
        int Componentes, Configuracoes, Respostas;
    };
    const Pagina paginas[] = {
        {"certificado", 0, 0, 0},        {"geral", 0, 1, 0}, {"webservice", 0, 2, 1},
        {"documento-auxiliar", 1, 0, 0}, {"email", 2, 0, 0},
    };
    for (const Pagina& p : paginas) {
        SCOPED_TRACE(p.Nome);
        // All three indexes are set on each round, so no page is left over from the picture
        // before.
        componentes->setCurrentIndex(p.Componentes);
        configuracoes->setCurrentIndex(p.Configuracoes);
        respostas->setCurrentIndex(p.Respostas);
        // Lets pending layout and paint events run before the window is captured.
        QApplication::processEvents();
        // The image is loaded back from the returned path; a file that cannot be read gives an
        // empty size and fails the check below.
        const QImage imagem(QString::fromStdString(GravarImagem(&J(), std::string("configuracoes-") + p.Nome)));
        EXPECT_EQ(imagem.size(), J().size());
    }

    TfrmSelecionarCertificado lista(&J());
    TListaCertificados certificados;
    // A file's certificate with a serial number of 32 digits, and one on a token.
    const struct {
        const char* serie;
        double vencimento;
        TSSLTipoCertificado tipo;
    } linhas[] = {{"3A1F0C9D2B7E4A6C8D1E5F7A9B3C2D10", 47766, tpcA1}, {"A30001", 47900, tpcA3}};
    for (const auto& l : linhas) {
        // This must stay a reference: filling a copy would leave the list's own entry blank.
        TDadosCertificado& c = certificados.New();
        c.NumeroSerie = l.serie;
        c.RazaoSocial = "TRANSPORTADORA AÇÃO LTDA";
        c.CNPJ = "12345678000195";
        c.DataVenc = l.vencimento;
        c.Certificadora = "AC Certificadora Teste";
        c.Tipo = l.tipo;
    }
    // The list is filled before the widths are checked, so they are measured with the long serial
    // number in place.
    lista.Listar(certificados);
    EXPECT_GT(lista.StringGrid1->columnWidth(0), 220);  // a serial number of 32 digits is not cut
    EXPECT_EQ(lista.StringGrid1->columnWidth(1), 250);
    lista.show();
    QApplication::processEvents();
    GravarImagem(&lista, "selecionar-certificado");
    TdlgSeletorCertificado escolha(certificados, &J());
    // Shown without a modal loop, which would wait here for an answer that no one gives.
    escolha.show();
    QApplication::processEvents();
    GravarImagem(&escolha, "seletor-certificado");
}

}  // namespace
