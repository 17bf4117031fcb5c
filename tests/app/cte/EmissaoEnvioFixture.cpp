/*
 * Carries a CT-e from the editor to the fake authority: records are made by clicks and typing,
 * sent by Emitir, and checked in the memos, the files and the requests the authority received.
 * NovoPeloEditor opens the program if needed and leaves the record's number in numero_, which the
 * key and the expected messages are built from. Configurar needs the window open and must come
 * before a send meant for the fake services. Emitir returns once the window's tasks are over, so
 * results can be read right after it.
 */
#include "EmissaoEnvioFixture.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FakeAuthority.h"
#include "JanelaFiscalFixture.h"
#include "RelogioFixo.h"
#include "RetransmissorBanco.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/NFeArquivoFixture.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/PrompterQt.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

// Accepts a namespace prefix but no attributes, and only content without child elements: for
// "cStat", <ns2:cStat>100</ns2:cStat> gives "100". An element with no text gives "" just as a
// missing one does. Tag enters the pattern unescaped.
std::string TextoDaTagXml(const std::string& Xml, const std::string& Tag) {
    std::smatch achado;
    return std::regex_search(Xml, achado, std::regex("<(?:\\w+:)?" + Tag + ">([^<]*)</")) ? achado[1].str() : "";
}

EmissaoEnvio::EmissaoEnvio() {
    LigarComponentesAJanela();
    impressao_ = std::make_unique<TComServicoGravador>();
    const std::pair<const char*, const char*> colunas[] = {{"AIDF", "12345678"},
                                                           {"InscEstadual", "0623079040081"},
                                                           {"Fantasia", "Transportes Ação"},
                                                           {"Endereco", "Rua Ação"},
                                                           {"Num", "100"},
                                                           {"Complemento", "Sala 1"},
                                                           {"Bairro", "Centro"},
                                                           {"Codcidade", "3106200"},
                                                           {"Cidade", "Belo Horizonte"},
                                                           {"Cep", "30130000"},
                                                           {"@email", "fiscal@transportes.test"},
                                                           {"xseg", "Seguradora União"},
                                                           {"email2", "seguro2@seguradora.test"}};
    // Runs after the base constructor, so AIDF, set there to "RNTRC-77", is set again here, still
    // before Abrir starts the program.
    for (const auto& [coluna, valor] : colunas) DefinirEmpresa(empresa_, coluna, valor);
    GravarConfig(chave::emailativo, "S");
    GravarConfig(chave::xseg, "S");
    GravarNota(chave::NATOP, "5353 Prestação de serviço de transporte");
}

EmissaoEnvio::~EmissaoEnvio() {
    // The program goes first because it prints through impressao_ and is linked to the window
    // components; the recorder and the links may end only after it. The base destructor then finds
    // programa_ already empty.
    programa_.reset();
    impressao_.reset();
    DesligarComponentesDaJanela();
}

void EmissaoEnvio::RegistroPeloEditor(int NumeroNFe, int Notas, const std::string& EmailCliente) {
    NovoPeloEditor(NumeroNFe, Notas, EmailCliente);
    J().BitBtn12->click();
    // Read from the stored row, so this fails when the click did not save the record, even if the
    // window shows the address.
    ASSERT_EQ(Coluna(numero_, "emailcli"), EmailCliente);
}

void EmissaoEnvio::NovoPeloEditor(int NumeroNFe, int Notas, const std::string& EmailCliente) {
    // A second call in the same test adds its record in the window already open.
    if (!programa_) Abrir();
    J().BitBtn4->click();
    for (int n = NumeroNFe; n < NumeroNFe + Notas; ++n) {
        TNFeTeste nf;
        nf.Processada = true;
        char base[44];
        // 26 fixed digits, n padded to nine and eight fixed digits make 43, which with the
        // terminator fill base exactly. For n = 123 the middle part is 000000123. The check digit
        // appended below is the 44th, so n must have at most nine digits.
        std::snprintf(base, sizeof base, "35300912345678000195550010%09d12345678", n);
        int digito = 0;
        ASSERT_TRUE(DigitoChaveAcesso(digito, base));
        nf.Chave = base + std::to_string(digito);
        nf.nNF = std::to_string(n);
        nf.EmitMun = nf.DestMun = CidadeLonga;
        nf.DestNome = DestinatarioLongo;
        // The answer is queued before the click because the file is asked for while the click is
        // being handled.
        prompter_.EsperarArquivo("Selecione a NFE",
                                 GravarNFeTeste(nf, estacao_.Base() + "/entrada", "nfe" + nf.nNF + ".xml"));
        J().BitBtn7->click();
    }
    Digitar(J().DBEdit17, EmailCliente);
    // Kept as text for later lookups; calling this again replaces it, so numero_ names the newest
    // record.
    numero_ = Nota().FieldByName("NotaFiscal").AsString();
}

void EmissaoEnvio::EscolherTransportadora() {
    ClicarComMouse(J().BitBtn32);
    QWidget* escolha = nullptr;
    // Visibility is checked too, since a carriers window that was closed may still be among the
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Tfrmregtransp" && w->isVisible()) escolha = w;
    ASSERT_NE(escolha, nullptr);
    auto* grade = escolha->findChild<QTableView*>();
    ASSERT_NE(grade, nullptr);
    // The rows may arrive after the window shows, so the click waits for the single carrier.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grade->model()->rowCount() == 1; }));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // table itself.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grade->visualRect(grade->model()->index(0, 2)).center());
    EXPECT_FALSE(escolha->isVisible());
}

void EmissaoEnvio::Configurar(const TFakeAuthority& Autoridade, const TPeerSmtp& Smtp, const std::string& Pfx) {
    ConfigurarCertificadoTeste(J(), Pfx);
    cte::TConfiguracoesCTe& config = J().ROZuCTe1().Configuracoes();
    // The services file is written with the authority's own address, which sends the component's
    // requests there.
    config.Arquivos().SetIniServicos(GravarServicosCTeTeste(estacao_.Base() + "/servicos", Autoridade.Url("")));
    config.Arquivos().SetPathSchemas(PastaSchemasCTe());
    ConfigurarEmailTeste(J(), Smtp);
}

// The fixed time is kept as text so that tests can expect it literally; "nn" is minutes in this
// format.
void EmissaoEnvio::RelogioNoPresente() { horaPresente_ = FormatDateTime("hh:nn:ss", FixarNoPresente()); }

void EmissaoEnvio::Emitir() {
    // The click only starts the work; the loop handles the window's events until the executor is
    // free. It has no time limit, so an answer held back must be released by something that runs
    // meanwhile.
    J().BitBtn8->click();
    while (J().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

std::string EmissaoEnvio::PastaCTe() { return PastasEmpresa(empresa_).CTe + "/"; }

std::string EmissaoEnvio::ChaveDoRegistro() {
    const int numero = std::stoi(numero_);
    // Built from the same data as the record: 31 is the IBGE code of MG, 57 the model, and the
    // numeric code is derived from the number, which makes the key predictable. The date comes
    // from the dataset, so the current record must be the one numero_ names.
    return MontarChaveAcesso(31, Nota().FieldByName("DataEmissao").AsDateTime(), CnpjEmpresa, 1, numero, 1,
                             CodigoNumericoDoNumero(numero), 57, -1);
}

std::string EmissaoEnvio::ArquivoProcessado() { return PastaCTe() + ChaveDoRegistro() + "-cte.xml"; }

void EmissaoEnvio::EmitirSemGravar(const TCommitPerdido& Falha) {
    TConexaoBanco& conexao = J().Modulo().zconection_talvi;
    // Copied before the connection is redirected, so the last Religar can restore the direct
    // route.
    const TParametrosConexao direta = conexao.Parametros();
    TFalhaEnlace falha = Falha.Falha;
    falha.Depois = "SET `Enviada`";  // the COMMIT of the authorization's write
    const TRetransmissor retransmissor(falha);
    Religar(conexao, retransmissor.Atraves(direta));
    prompter_.EsperarErroIniciado("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
    Emitir();
    // Done while retransmissor still exists, so the connection has left it before it is destroyed
    // at the end of the scope.
    Religar(conexao, direta);
}

std::vector<std::string> EmissaoEnvio::LinhasMemo(QPlainTextEdit* Memo) {
    std::vector<std::string> linhas;
    for (const QString& l : Memo->toPlainText().split('\n')) linhas.push_back(l.toStdString());
    return linhas;
}

bool EmissaoEnvio::MemoTem(QPlainTextEdit* Memo, const std::string& Linha) {
    const std::vector<std::string> linhas = LinhasMemo(Memo);
    // Compares whole lines; a line that merely contains Linha does not count.
    return std::find(linhas.begin(), linhas.end(), Linha) != linhas.end();
}

int EmissaoEnvio::Pedidos(const TFakeAuthority& Autoridade, const std::string& Raiz, const std::string& Chave) {
    // Each request adds 1 when its body has the text "<" + Raiz and, if given, Chave. The name is
    // not closed, so a longer element name beginning with Raiz counts as well.
    int n = 0;
    for (const auto& p : Autoridade.Requisicoes())
        n += p.Corpo.find("<" + Raiz) != std::string::npos &&
             (Chave.empty() || p.Corpo.find(Chave) != std::string::npos);
    return n;
}
