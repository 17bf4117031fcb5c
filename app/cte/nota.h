#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "app/dados/EsquemaBanco.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/db/DataSet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class TAvisoPINRecusado;
class TExecutorFiscal;
class TNavegacaoEnter;
class TfrmSelecionarCertificado;
class TListaArquivos;
class TListaPastas;
class Tfrmmodule;
class TRadioGroup;
class TLinhaQuebravel;
class TContextoTarefa;
class TDFeWebService;
struct TDadosEmailCTe;
struct TLeiturasDerivacaoCTe;
struct TLeiturasGravacaoCTe;
struct TOpcoesEmailsEmissao;
struct TPastasEmpresa;
struct TServidorEmail;
struct TAjustesFiscaisJanela;
class TROZuMail;
struct TComponentesFiscais;
struct TConfiguracaoBanco;
struct TSeletoresCte;
struct TEdicaoCte;
struct TPadroesCte;
struct TMudancaDocumentoCTe;
struct TSessaoFiscal;
class TModeloDataSet;
namespace cte {
class TROZuCTe;
class TROZuCTeDACTeRL;
}  // namespace cte
namespace nfe {
class TNotasFiscais;
class TROZuNFe;
}  // namespace nfe

// The CT-e record and its invoice lines as the question about values not stored names them.
inline constexpr const char* TituloEdicaoCte = "CT-e em edição (aba CTES)";

// The main window "CTE v5.08": its tabs PRINCIPAL, CTES, CONFIGURAÇÕES, IMPORTAR CTE and REDE, its creation step
// (FormCreate: user, connections, schema upgrades, datasets, certificate date, settings, company folders, regime
// and tax defaults), the company switch, the values it holds for the run (connection, user, transfer folder,
// regime and tax defaults), the workstation INI editors, the action log and the shell (launch buttons, exit,
// Enter navigation, update notice, history), and its fiscal components (ComponentesFiscais.h) with their settings
// tab: the settings INI beside the program, the company row's overrides, applying them to the CT-e component, the
// certificate choice, the mail progress lines and the reply viewer.
//
// Controls are children of the window and carry their names as object names, so tests and later parts of the
// window find them. The data module must outlive the window. Handlers catch their own failures and show them
// through Prompter(); none escapes into the event loop.
class Tfrmnota : public QMainWindow {
public:
    explicit Tfrmnota(Tfrmmodule& Modulo, QWidget* Pai = nullptr);
    ~Tfrmnota() override;

    Tfrmmodule& Modulo() const { return modulo_; }

    // The creation step, run once right after construction, before the other windows are made. Failures of its
    // guarded steps are shown and ignored; any other failure ends it and reaches the caller, the state reached
    // so far staying. Without a user name it shows "Necessario criar um usuario." and requests termination.
    void FormCreate();
    // Whether the creation or the company switch requested the program's end (no user name given).
    bool TerminoPedido() const { return terminoPedido_; }
    // "Alterar": makes the company chosen in the company list the current one, its folders those of the CT-e
    // component and of "Pasta:" (DefinirPastasEmpresa). Shows its own failures.
    void AlterarEmpresa();
    // A window made at start-up becomes the one the shell shows for its class.
    void GuardarJanela(const std::string& Classe, QWidget* Janela);
    // The companies database the companies connection opens.
    std::string bancoEmpresas = NomeBancoEmpresas;
    // Ends the program's event loop: set by the program while the loop runs; closing the window and a
    // termination request call it.
    std::function<void()> EncerrarPrograma;

    // Values held for the run (all text, empty at start).
    std::string host, porta, root, senha, database, usuario, tipoemissor;
    std::string caminhoTransfXml, transferirXml;
    // The regime combo's text, the CT-e editor's TIPONOTA: "SIMPLES", "SIMPLES EX LIMITE" or "PRESUMIDO".
    std::string regime = "SIMPLES";
    std::string icmsReg = "0", pisReg = "0", confinsReg = "0";

    // The window's own datasets on the company connection.
    TQuery tblnotacont;   // "select * from notassai": the last CT-e number
    TTable tblnotacont1;  // notassai's INDEX, NotaFiscal and Saida

    // PRINCIPAL.
    QLabel *lblUsuario, *lblHost, *lblBanco, *lblPorta, *lblSenha, *lblStatus, *DTCERT;
    QPushButton *btnAlterarData, *btnSair, *btnAtualizador;
    QLabel* imgLogo;  // LOGO.jpg of the installation folder
    // The company choice: the names of all companies (choosing one moves tblempresa to its row), tblempresa's
    // Nome, "Alterar", and the current company's folder.
    QComboBox* cbEmpresas;
    QLineEdit *edtEmpresa, *edtPastaEmpresa;
    QPushButton* btnAlterarEmpresa;
    // CTES: the CT-e record editor (notaEditor*.cpp). Its controls show the current record of tblnota through
    // dtsnota and its invoice lines through dtsitensnota (ControlesDados.h, GradeDados.h); names as the window's.
    QWidget* paginaCtes;
    QPushButton* btnSairCtes;
    std::string cMunIni1, xmun1, ufmun1;                             // start city of the service (IBGE, name, UF)
    std::string codmunnormal, cidadenormal, ufnormal, codestnormal;  // the record's own city before a city pick
    std::string IDestrangeiro;   // a foreign recipient's identification, for export CT-e
    std::string localFronteira;  // the last answer to "LOCAL DA FRONTEIRA"
    QLineEdit* Edit1;            // hidden: the current record's NotaFiscal
    // The export's country of destination, as the country picker gave it.
    std::string codpaisext, paisext;
    // Document, purpose, nature, payer, key and status flags.
    QLineEdit *EditNotaFiscal, *DBEdit3, *DBEdit55, *EditDataEmissao, *EditDataSaidaEntrada, *DBEdit1, *DBEdit4,
        *DBEdit9;
    QComboBox *DBComboBox2, *combobox1, *DBComboBox3;
    QCheckBox *DBCheckBox6, *DBCheckBox2, *DBCheckBox4, *DBCheckBox3, *DBCheckBox9;
    // Recipient (DBEdit31 is the current invoice line's MED).
    QLineEdit *EditRazaoSocial, *EditCnpjCpf, *EditInscEstadual, *DBEdit17, *EditEndereco, *EditNum,
        *EditBairroDistrito, *EditCep, *EditMunicipio, *EditUf, *DBEdit26, *DBEdit27, *DBEdit31;
    // Values, payment, cargo, vehicle and carrier, MDF-e, voucher, observation, status.
    QLineEdit *DBEdit28, *DBEdit39, *DBEdit10, *DBEdit14, *EditBaseCalcICMS, *EditValorICMS, *EditValorSeguro,
        *EditOutrasDespesas, *DBEdit48, *EditValorTotalProdutos, *EditValorTotalNOTA, *DBEdit58, *EditPesoBruto,
        *EditPesoLiquido, *DBEdit2, *EditFretePorConta, *DBEdit44, *DBEdit45, *DBEdit52, *DBEdit32, *edittransp,
        *DBEdit43, *DBEdit22, *DBEdit23, *DBEdit25;
    QComboBox *DBComboBox1, *DBComboBox5;
    QCheckBox *DBCheckBox8, *DBCheckBox10, *DBCheckBox5, *DBCheckBox11;
    QPlainTextEdit* DBMemo3;
    QTableView* dbgriditens;
    TModeloDataSet* modeloItens;  // dbgriditens' model: dtsitensnota, or dtsvazio while detached
    QProgressBar* Gauge1;
    // Record buttons, field buttons and pickers.
    QPushButton *BitBtn4, *BtIncluir, *BitBtn5, *BitBtn3, *BtExcluir, *BitBtn23, *BitBtn12, *BitBtn61;
    QPushButton *BitBtn18, *BitBtn1, *BitBtn60, *BitBtn32, *BitBtn36, *BitBtn68, *BitBtn48;
    // Buttons of the features built on the editor: NF-e import into lines, vouchers, spreadsheet and receipt.
    QPushButton *BitBtn7, *btniten2, *BitBtn55, *BitBtn33, *BitBtn34, *Regravaplanilha, *BitBtn62;
    // The row of fiscal buttons beside the record buttons; the issuing and event features add theirs here.
    TLinhaQuebravel* painelBotoesFiscais;  // wraps onto a second row on a narrow screen
    // Help panels, parked at top -1400 while hidden, and their toggles.
    QWidget *Panel6, *Panel7, *Panel8;
    QPushButton *BitBtn50, *BitBtn49, *BitBtn20, *BitBtn39, *BitBtn56, *BitBtn65;
    QToolButton* SpeedButton3;
    // CONFIGURAÇÕES: tax defaults.
    QComboBox* combotiponota;
    QLabel* lblTipoNota;
    QLineEdit *ALIQICMS, *ALIQPIS, *ALIQCONFINS, *CODIPI1, *CODPIS1, *CODCOFINS1, *FRETE1, *MARCA1, *CODenqipi;
    QPushButton *btnGravarPadroes, *btnCarregarPadroes;
    // CONFIGURAÇÕES, page "Config CTE/NFE".
    QLineEdit *edhost, *edporta, *edusuario, *eddatabase, *edtipoemissor;
    QPushButton *btnCarregarConfig, *btnGravarConfig;
    // CONFIGURAÇÕES, the fiscal components' settings. Page "Certificado".
    QComboBox *cbSSLLib, *cbCryptLib, *cbHttpLib, *cbXmlSignLib;
    QLineEdit *edtCaminho, *edtSenha, *edtNumSerie;
    QToolButton *sbtnCaminhoCert, *sbtnGetCert, *sbtnNumSerie;
    QLineEdit* edtModuloPKCS11;   // the PKCS#11 module of the A3 tokens and cards; empty: the machine's
    QPushButton* btnImportarPFX;  // "Importar PFX...": a PFX file into the certificate store
    // Page "Geral".
    QCheckBox *cbxAtualizarXML, *cbxExibirErroSchema, *cbxRetirarAcentos, *ckSalvar;
    QLineEdit* edtFormatoAlerta;
    QComboBox *cbFormaEmissao, *cbModeloDF, *cbVersaoDF;
    QLineEdit *edtPathLogs, *edtPathSchemas, *editcopias;
    QToolButton *sbtnPathSalvar, *spPathSchemas;
    // Page "WebService".
    QComboBox* cbUF;
    TRadioGroup* rgTipoAmb;
    QCheckBox *cbxVisualizar, *cbxSalvarSOAP, *cbxAjustarAut;
    QLineEdit *edtAguardar, *edtTentativas, *edtIntervalo;
    QSpinBox* seTimeOut;
    QComboBox *cbSSLType, *cbSSLTypemdfe;
    QLineEdit* edtArquivosCA;  // extra trusted authorities of the servers, ";"-separated
    // Pages "Documento Auxiliar" and "Email".
    TRadioGroup* rgTipoDACTE;
    QLineEdit* edtLogoMarca;
    QToolButton* sbtnLogoMarca;
    QLineEdit *edtHost, *edtPort, *edtUser, *edtPassword;
    QCheckBox *chkTLS, *chkSSL, *chkMostraSenha, *chkrecebecopia, *cbUsarThread;
    QComboBox *cbbDefaultCharset, *cbbIdeCharSet;
    QPushButton *BitBtn10, *BitBtn58, *BitBtn66;
    // Reply pages "Respostas" and "XML Resposta".
    QPlainTextEdit *MemoResp, *WBResposta;
    // The certificate list window the program keeps; the window makes one of its own when none was given.
    QPointer<TfrmSelecionarCertificado> frmSelecionarCertificado;
    // The copy count as read with the settings ("1" when the stored text is empty).
    std::string numcopias = "1";

    // REDE.
    QPlainTextEdit* memousers;
    QPushButton* btnHistorico;
    QWidget* PanelHist;  // toggled by "Historico" and its "Fechar" (BitBtn65)
    QPlainTextEdit* memohist;
    QTabWidget* PageControl;

    // The action log Numnf.log: in the transfer folder when Transferirxml is "SIM", else beside the program.
    // The line is written in Windows-1252 followed by CR LF. A failure to create a missing log raises
    // EInOutError; a failure to append is ignored.
    void Loglocal(const std::string& Linha);
    // The same into the log file named (ArquivoLog() read before).
    void GravarNoLog(const std::string& Arquivo, const std::string& Linha);
    void AvisarPartida(const std::vector<std::string>& Avisos);
    std::string ArquivoLog();
    // The log line's tail: " User " + user + " " + short date + " " + long time (blanks as the callers write).
    std::string CarimboUsuario() const;
    // The editor's action lines: Acao + number + CarimboUsuario() to the log, Acao + number + " " + user to
    // memousers (AcaoMemo in place of Acao when given).
    void RegistrarAcao(const std::string& Acao, const std::string& Numero, const std::string& AcaoMemo = "");
    // Kept for the exit's order of steps; this platform trims nothing.
    void LiberarMemoria() {}

    // Editors of the workstation INI files.
    void GravarPadroesFiscais();    // "GRAVAR"
    void CarregarPadroesFiscais();  // "CARREGAR CONFIG"
    void AlterarDataCertificado();  // "Alterar data"
    // Asks the certificate's expiry date until the answer is a date (a message names a bad one); nothing when
    // the box is cancelled.
    std::optional<std::string> PerguntarDataCertificado(const char* Rotulo, std::string Inicial);
    static constexpr const char* AvisoDataCertificado =
        "INFORME A DATA DE VENCIMENTO DE SEU CERTIFICADO. Caso não saiba, veja a validade na lista de certificados: "
        "CONFIGURAÇÕES, Componentes fiscais, página Certificado, botão Listar ao lado do Número de Série.";
    // The regime question of the creation and the company switch.
    static constexpr const char* RotuloRegime = "SN (Simples Nacional) ou DC (Lucro Presumido)";
    void CarregarConfig();  // "Carregar Config"
    void GravarConfig();    // "Gravar config"

    // Shell. The exit, like closing the window and "Alterar", first asks about the values typed into the program's
    // windows and not stored (EdicoesPendentes.h); the clerk may stay.
    void Sair();
    void MostrarHistorico();
    void VerificarNovaAtualizacao();
    // Opens the window of that class as the launch button of that caption does; returns it (null for none, or when
    // the clerk keeps closed a window that reads the CT-e records, asked about the values typed into them).
    QWidget* Lancar(const std::string& Botao);
    // The window the launch button of that caption opens, made as the button makes it but not shown (null for none).
    QWidget* JanelaDoBotao(const std::string& Botao);
    // The newest window of that class the shell created or showed, or null.
    QWidget* Janela(const std::string& Classe) const;
    // Enter moves the focus forward (wrapping) in Raiz and every control inside it; elsewhere in the window only
    // an Enter that a control leaves unhandled does (memos keep theirs for new lines).
    void LigarNavegacaoEnter(QWidget* Raiz);

    static constexpr int AtrasoNovaAtualizacaoMs = 15000;

    // CT-e editor: record operations (notaEditor.cpp). Database failures end them and reach the caller (the
    // buttons show them in the error box); a failure after a transaction started rolls it back.
    void BitBtn4Click();    // "&Incluir CTE": a new record with its defaults and the next number
    void BtIncluirClick();  // "L&ocalizar CTE": the CT-e list
    void BitBtn5Click();    // "&CTE Anterior"
    void BitBtn3Click();    // "&Proxima CTE"
    void BtExcluirClick();  // "&Excluir CTE"
    void BitBtn23Click();   // "EDITAR/ALTERAR"
    void EditNotaFiscalChange();
    void EditNotaFiscalExit();
    // Field handlers (notaEditorCampos.cpp).
    void EditCnpjCpfExit();
    void EditValorTotalProdutosChange();
    void EditValorTotalNOTAChange();
    void DBComboBox2Exit();
    void DBComboBox1Exit();
    void dbgriditensCellClick();
    void DBCheckBox8Click();
    void BitBtn18Click();  // "Ok" beside the nature
    void BitBtn60Click();  // "ok" beside "Exportação"
    void BitBtn61Click();  // "Atualizar": stores the typing, then shows what the server holds
    // Pickers and the processed CT-e loader (notaEditorSeletores.cpp).
    void BitBtn1Click();   // "C&LI"
    void BitBtn32Click();  // "..." carrier
    void BitBtn36Click();  // "..." contact
    void BitBtn68Click();  // "..." city
    void BitBtn48Click();  // "..." beside "Chave_acesso"
    TSeletoresCte& Seletores() const { return *seletores_; }
    // The record being edited, as the pickers see it.
    TEdicaoCte EdicaoCte();
    // Refuses a pick or a load changing what the record's document carries while the server holds it authorized or
    // being sent, before anything is asked or changed (ConferirMudancaDocumentoCTe, in the caller's transaction when
    // NaTransacao).
    void ConferirMudanca(const TMudancaDocumentoCTe& Mudanca, bool NaTransacao = false);
    // The regime and tax settings the CONFIGURAÇÕES boxes show now.
    TPadroesCte PadroesAtuais() const;
    // Help panels (notaPaineisAjuda.cpp): each toggle shows or hides its panel.
    void SpeedButton3Click();
    void BitBtn56Click();
    void BitBtn49Click();
    void BitBtn50Click();
    void BitBtn39Click();
    void BitBtn20Click();
    void BitBtn65Click();
    // "&Gravar" (notaGravacao.cpp): GravarCTe, its failure shown in the error box.
    void BitBtn12Click();
    // NF-e import into the record's invoice lines (notaImportarNFe.cpp, notaItensNFe.cpp): see below.
    // Vouchers, spreadsheet lines and receipt: with the maintenance tools below.

    // The fiscal components, owned by the window.
    cte::TROZuCTe& ROZuCTe1() const;
    cte::TROZuCTeDACTeRL& ROZuCTeDACTeRL1() const;
    nfe::TROZuNFe& ROZuNFe1() const;
    TROZuMail& ROZuMail() const;

    // The creation's filling of the settings lists, each list with the value names of its enumeration in order
    // and its first item selected: the two mail character-set lists, then the back-end, SSL-type, emission-form,
    // model and version lists.
    void PreencherListasCharset();
    void PreencherListasComponentes();

    static constexpr const char* NomePrograma = "talvi";
    // The settings INI: the program's name + ".ini" beside the program.
    static std::string ArquivoConfiguracao();
    // Saves the controls to the INI (passwords encrypted, each key written at once) and the library choices and
    // serial number to the company row, which stays in edit mode; then applies. Raises the INI's write error.
    void GravarConfiguracao();
    // Fills the controls from the INI (a missing key gives its default), then the company row's overrides (an
    // empty serial number asks for a certificate through the NF-e component's facade and stores the answer),
    // sets the copy count and applies. A company column or copy count that is no whole number raises
    // EConvertError at that step, the controls set before it keeping their values.
    void LerConfiguracao();
    // Copies the controls into the CT-e component and its printing component: certificate, back-ends, general
    // and web-service settings (a wait or interval below 1000 counts in seconds; an empty wait, tries or
    // interval edit shows the component's value instead), SSL type, DACTE layout, logo, paper and margins.
    // A text that is no whole number raises EConvertError and leaves the later settings as they were.
    void AplicarConfiguracao();
    // The environment the settings tab chooses now (rgTipoAmb), which AplicarConfiguracao applies.
    TpcnTipoAmbiente AmbienteEscolhido() const;
    // The settings tab's own requests go to the environment it shows at the click: that one alone is applied to the
    // CT-e component (the other settings stay as last applied).
    void AplicarAmbienteEscolhido();
    // Show a component's back-ends in the four library lists and enable the SSL-type list for the HTTP
    // back-ends that use it.
    void AtualizarListasSSLCTe();
    void AtualizarListasSSLNFe();
    // The library lists that show a kind that cannot work on this system show the working kind instead.
    void TrocarBibliotecasRecusadas();
    // The certificate chooser at start and at a company switch, only when it helps: offered once per start or
    // switch, when the company has no certificate (no serial number in its row, no PFX file in the settings) and
    // the store or a token holds one. The serial number chosen goes to edtNumSerie and the company row; without
    // the chooser edtNumSerie shows the company's own.
    void OferecerCertificado();
    bool certificadoOferecido_ = false;
    // A PIN a card refused leaves edtSenha and the settings file where they hold it.
    void EsquecerPINRecusado(const std::string& PIN);
    std::unique_ptr<TAvisoPINRecusado> avisoPIN_;
    // Writes the text as "temp.xml" beside the program (with the UTF-8 declaration when it lacks one), shows
    // the file in the viewer and, with a CT-e loaded, adds "Empresa: " + its issuer's name to MemoResp.
    void ExibirXML(const std::string& Texto, QPlainTextEdit* Navegador);

    // NF-e import into the CT-e's invoice lines (notaImportarNFe.cpp, notaItensNFe.cpp). Failures reach the caller.
    // The NF-e list of the NF-e component, through which invoice files are read.
    nfe::TNotasFiscais& NotasFiscais() const;
    // "Carregar Xmls": asks for an NF-e file and makes it a new invoice line of the current CT-e record: the
    // issuer becomes the record's sender, both parties are registered as clients, the 5357/6357 rule and the
    // freight payer are applied and the file is moved into the company's XMLNFE folder. A key some line already
    // holds is refused with a message and nothing written. The record and the line stay in editing.
    void BitBtn7Click();
    // "Excluir NFE selecionada": deletes the current invoice line at once.
    void btniten2Click();
    // "Buscar Destinatario Manual": shows the client picker in its invoice-line mode ("ITENS"), not modal.
    void BitBtn55Click();
    // Leaving "Fone Destinatario" (DBEdit31): stores the record, then gives the line's phone to the recipient
    // client when it differs. Both phone updates do nothing without a record open.
    void AtualizarTelefoneDestinatario();
    // Leaving the contact boxes (DBEdit17, DBEdit22, DBEdit23, DBEdit39, DBEdit10): stores the record, then gives
    // "Tel Contato" (Campo3) to the sender client when it differs.
    void AtualizarTelefoneContato();

    // Entry NF-e import into stock (notaImportarEntrada.cpp, ImportacaoEntrada*.cpp). Failures reach the caller.
    // "Carregar XML de NF Ent": asks for a supplier's NF-e file and records it, in one transaction, as an entry
    // invoice with its goods lines, the supplier and the stock tables; any failure leaves every table as it was.
    void BitBtn9Click();
    QPushButton* BitBtn9;   // its button, in the CTES tab's row of fiscal buttons
    QPlainTextEdit* Memo6;  // IMPORTAR CTE: the stock lines of the entry import

    // Handlers of the settings tab; failures reach the caller (the buttons show them in the error box).
    void cbSSLLibChange();
    void cbCryptLibChange();
    void cbHttpLibChange();
    void cbXmlSignLibChange();
    void cbSSLTypeChange();
    void sbtnGetCertClick();
    void sbtnNumSerieClick();
    void sbtnCaminhoCertClick();
    void btnImportarPFXClick();
    void sbtnLogoMarcaClick();
    void btnSalvarConfigClick();
    void chkMostraSenhaClick();
    void BitBtn58Click();
    void BitBtn66Click();

    // Saving the CT-e record (notaGravacao.cpp); it sets the start city of the service and the record's own city
    // (cMunIni1.., codmunnormal..) from the record.
    // Completes the current CT-e record from its invoice lines (totals, weights, ICMS by the regime of nota.ini),
    // the company's carrier and the observation text, and with Tipo.ini's FINANCEIRO "NF" writes its finance
    // movement and instalments, all in one transaction on the company connection, then logs "CTE Gravado". A record
    // another station changed since the window read it, or its lines, is refused, nothing written, telling what was
    // typed (ECTeAlteradoEmOutraEstacao); one the server holds authorized stores what its document does not carry and
    // its finance, nothing else computed (VigiarGravacoesCTe checks each write). Any
    // failure rolls it all back, reads the datasets again, puts back the edits pending before and reaches the
    // caller; when they cannot be read again, they show what they showed before the save, typing included, marked
    // as not read again (TDataSet::VoltarSemReler), and the next save reads them first, keeping the typing, before
    // it writes anything (or refuses while it cannot). A supplier's invoice recorded by the entry import is refused
    // untouched. The gauge "Gauge1" shows the steps.
    void GravarCTe();
    // The same save on settings read before (LerParaGravacaoCTe), for the records of one import batch. ComoLido,
    // for "GERAR CTE": the refusal of a record changed elsewhere speaks of the send (TextoAlteradoEmOutraEstacao).
    void GravarCTe(const TLeiturasGravacaoCTe& Lidas, bool ComoLido = false);
    // Reads what a save reads besides the record, the carriers in qtransp included (for a company with a CNPJ).
    TLeiturasGravacaoCTe LerParaGravacaoCTe();
    // What a store of the record other than the save reads to derive its totals and finance (DerivarRegistroCTe): the
    // regime as the save reads it, into the window's own, and the finance switch.
    TLeiturasDerivacaoCTe LerParaDerivacaoCTe();
    // Issuing a CT-e, the model (notaEmissao.cpp). PrepararEmissaoCTe: the company's row read again, the settings
    // applied and the company folders. PerguntarEmissaoCTe: the contingency question (any emission form but the
    // first) and the annulled document's prompts (a record whose REPRES_PED is "2 - Anulacao"); nullopt when an
    // answer stopped it, its message shown, and EConvertError for a date that is none. GerarModeloCTe with the
    // answers: the freight guard, ROZuCTe1's list cleared with one new document filled from the record (payer written
    // into its FretePorConta, the record left in edit state), its lines and the company row. Returns false when a
    // guard or a check stopped it, its message shown; a column that is no integer, number or date raises
    // EConvertError naming it. GerarModeloCTe without answers asks them first.
    struct TRespostasCTe {
        TDateTime Contingencia = 0;  // when the contingency was confirmed; 0 for the normal form
        std::string ChaveAnulada;    // the annulled CT-e's key and date, for an annulment
        TDateTime EmissaoAnulada = 0;
    };
    void PrepararEmissaoCTe();
    std::optional<TRespostasCTe> PerguntarEmissaoCTe();
    bool GerarModeloCTe(const TRespostasCTe& Respostas);
    bool GerarModeloCTe();
    // "GERAR CTE" (notaEmissaoEnvio.cpp): decided from what the server holds (DecidirEmissaoCTe) before anything is
    // asked, and again after the last answer, under the record's lock, with the record and its lines compared with
    // what the server holds; what was typed is saved first as "Gravar" saves it (GravarCTe, ComoLido), and the
    // document is made from the record as stored; then its signing and sending, or the authorization kept on disk
    // is recorded. A record marked with an earlier send whose answer is unknown is queried instead, nothing built or
    // sent in that click.
    void GerarCTeDoRegistro();
    // The send standing on the record Registro (the CT-e Numero) asked about again as "GERAR CTE" asks it, the record
    // made current first; nothing is built nor sent, also when no send stands on it any longer. A window typing on
    // another record keeps it, and the clerk is told to click "GERAR CTE" on that CT-e.
    void ConsultarEnvioDoRegistro(const QVariant& Registro, const std::string& Numero);
    void VisualizarCTe();  // the model printed by the DACTE component
    void BitBtn8Click();   // "GERAR CTE"
    void BitBtn37Click();  // "VISUALIZAR CTE"
    // Their buttons among the CTES tab's fiscal buttons (notaEmissaoTela.cpp). The start city of the service
    // (cMunIni1, xmun1, ufmun1) and the record's own city (codmunnormal..) are cleared whenever tblnota's current
    // record becomes another one (new record, navigation, locate, import), so that an issue never takes another
    // record's start city.
    QPushButton *BitBtn8, *BitBtn37;
    // After the model, "GERAR CTE" signs, stores and sends it on the fiscal task runner's worker, then records
    // the authority's answer in the record (posted and committed), logs, prints, writes and renames the PDF,
    // copies the XML for the insurer and mails it (notaEmissaoEnvio.cpp, notaEmissaoEmails.cpp); the reply
    // lines go to MemoResp and MemoDados (the reply page "Dados").
    QPlainTextEdit* MemoDados;
    // The one runner of the window's fiscal tasks: the fiscal buttons and the record buttons wait while it works.
    TExecutorFiscal& ExecutorFiscal() const { return *executorFiscal_; }
    // What the windows opened for the current record need of this one: the window, the data module, the CT-e
    // component and the fiscal runner.
    TSessaoFiscal Sessao();

    // IMPORTAR CTE: CT-e XML files issued elsewhere become CT-e records with one invoice line each
    // (notaImportacaoCTe*.cpp). The batch operations read every file FileListBox1 shows; ListBox1 receives the
    // number of every record an import writes. Each document is written in a transaction of its own: one that
    // fails leaves nothing of itself, the documents before it stay, and the failure names its file and reaches
    // the caller (the buttons show it in the error box).
    TListaPastas* DirectoryListBox1;
    TListaArquivos* FileListBox1;  // "*-cte.xml"
    QListWidget* ListBox1;
    QTableView *DBGrid2, *DBGrid3;  // the records and their invoice lines
    QPushButton *BitBtn64, *BitBtn67, *BitBtn51, *BitBtn54, *BitBtn13, *BitBtn57, *BitBtn59;
    void BitBtn64Click();  // "Carregar CTE em lote": the record of the same number, or a new one; then re-saved
    void BitBtn67Click();  // "Carregar sem consulta": a new record each; then re-saved
    void BitBtn51Click();  // "Carregar um CTE": one chosen file, a new record with the reduced set of columns
    // "Carregar CT-eletronico" (BitBtn42, among the CTES tab's fiscal buttons): one chosen file into the record the
    // editor shows.
    QPushButton* BitBtn42;
    void BitBtn42Click();
    void BitBtn54Click();  // "Recarregar as chaves": key and protocol of the record of that number and date
    void BitBtn13Click();  // "Nfs por CTE": the empty columns of each record's invoice line
    void BitBtn57Click();  // "Apagar todos os CTE": every record and invoice line, after a confirmation
    void BitBtn59Click();  // "Corrigir dat dos itens em branco": the record's date into each line's empty IPI
    // Showing the tab points the folder and file lists at the current company's CT-e folder.
    void TabSheet12Show();

    // Maintenance tools of the settings tab (notaBackup.cpp): the drive box lists the mounted writable volumes
    // (their folder as item data); the backup and the repair run off the main thread, their steps and the tool's
    // output go to MemoManutencao. Failures reach the caller (the buttons show them in the error box).
    QComboBox* DriveComboBox1;
    QPushButton *BitBtn72, *BitBtn44;
    QPlainTextEdit* MemoManutencao;
    void PreencherUnidades();
    void BitBtn72Click();  // "Copia de Seg no Pendrive"
    void BitBtn44Click();  // "Reparar Tabelas"
    // Voucher, spreadsheet line and freight receipt of the current CT-e record (notaVales.cpp, notaRecibo.cpp),
    // behind the editor's buttons BitBtn33, BitBtn34, Regravaplanilha and BitBtn62. Failures reach the caller.
    void BitBtn33Click();         // "Gerar Vale"
    void BitBtn34Click();         // "Incluir NF Planilha"
    void RegravaplanilhaClick();  // "Regravaplanilha"
    void BitBtn62Click();         // "Recibo"

    // Correction letter (correcao.h, notaCorrecao.cpp): "CARTA COR." in the CTES tab's row of fiscal buttons opens
    // the letter window for the current record, modeless; the window frees itself when closed.
    QPushButton* BitBtn16;
    void BitBtn16Click();

    // CT-e cancellation and the delivery-receipt events (notaEventosCTe.cpp, notaCancelamento.cpp,
    // notaComprovanteEntrega.cpp). Each asks for the CT-e file the event concerns and sends on the fiscal runner;
    // all but "Cancelamento de Entrega" refuse a file of another CT-e than the current record's.
    QPushButton *btnCancNF, *BitBtn41, *BitBtn43;  // CTES: "CANCELAR CTE", "Comprovante de Entrega", "Cancelar"
    QPushButton* BitBtn17;                         // CONFIGURAÇÕES: "Cancelamento de Entrega"
    QPlainTextEdit* memoRespWS;                    // reply page "Retorno Completo WS": the whole SOAP reply
    void btnCancNFClick();  // cancels the CT-e, marks the record, renames its files, removes its open finance
    void BitBtn41Click();   // sends the delivery receipt and confirms the record (PRedBC "CONFIRMADO")
    void BitBtn43Click();   // cancels a delivery receipt and marks the record (PRedBC "CANCELADA")
    void BitBtn17Click();   // cancels a delivery receipt of any CT-e, the record left alone

    // Fiscal tasks (notaTarefaFiscal.cpp): ExecutarTarefaFiscal starts Trabalho on the fiscal runner, then runs
    // Concluir on the GUI thread, or shows the failure in the error box under Nome as Executar does. While a task
    // runs it shows "Aguarde o término da operação em andamento." and starts nothing.
    void ExecutarTarefaFiscal(const std::string& Nome, std::function<void(TContextoTarefa&)> Trabalho,
                              std::function<void()> Concluir);
    // The mail server of the settings tab, what the mails of the current CT-e record say, and which of them go
    // (CONFIGcte.ini, the company row, "Receber uma copia") (notaEmailCTe.cpp).
    TServidorEmail ServidorEmail() const;
    TDadosEmailCTe DadosEmailCTe();
    TOpcoesEmailsEmissao OpcoesEmailsCTe() const;
    // The settings and mail data the windows of the other families read through the session.
    TAjustesFiscaisJanela AjustesFiscaisJanela();
    // Reprint and mail again of an issued CT-e (notaReimpressao.cpp), in the CTES tab's row of fiscal buttons.
    // "REIMPRIMIR" queries, prints, writes the PDF, completes and stores the record, offers the insurance copy
    // and then cleans the CT-e folder; "Enviar Email" sends the record's files again. Failures reach the caller.
    QPushButton *BitBtn14, *bitbtn11;
    void BitBtn14Click();
    void BitBtn11Click();
    // Cleanup of the company's CT-e folder (notaLimpeza.cpp, LimpezaArquivos.h) on the maintenance page; the
    // hidden button runs the variant the reprint uses.
    QPushButton *BitBtn47, *btlimpa;
    void BitBtn47Click();  // "Limpar arquivos desnecessarios"
    void btlimpaClick();   // "limpar arquivos invisivel"
    // Fiscal service buttons of the settings tab and the query portals' labels (notaServicosFiscais*.cpp). Each
    // service runs on the fiscal runner; replies go to MemoResp, memoRespWS, WBResposta and the summaries to
    // MemoResp or MemoDados. Failures reach the caller or, from the service, the error box.
    QPushButton *btnStatusServ, *btnValidarRegrasNegocio, *btnValidarXML, *btnInutilizar, *BitBtn21, *BitBtn19;
    QLabel *Label101, *Label35, *Label38, *Label138;
    void btnStatusServClick();            // "Status Serviço"
    void btnValidarRegrasNegocioClick();  // "Validar Regras de Negócio"
    void btnValidarXMLClick();            // "Validar XML"
    void btnInutilizarClick();            // "Inutilizar CTE"
    void BitBtn21Click();                 // "Consultar Documentos"
    void BitBtn19Click();                 // "Distribuicao de documentos fiscais"
    void Label101Click();                 // the CT-e portal
    void Label35Click();
    void Label38Click();  // the NF-e portal
    void Label138Click();

    // A button of the window: the member it fills, its object name and caption, and the handler its click runs
    // through Executar (a failure shown in the error box under the caption).
    struct TBotaoAcao {
        QPushButton* Tfrmnota::*Membro;
        const char* Nome;
        const char* Texto;
        void (Tfrmnota::*Handler)();
    };
    QPushButton* MontarBotao(const TBotaoAcao& Botao, QWidget* Pai);

protected:
    // Showing the window runs FormShow; closing it, as the main window, ends the program's event loop.
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;

private:
    // Creation and switch steps (notaCriacao.cpp, notaEmpresa.cpp).
    void FormShow();
    void PedirTermino();
    bool GarantirUsuario();
    void LerValoresConexao();
    void MostrarConexao(const std::string& Banco);
    TConfiguracaoBanco ConfiguracaoConexoes(const std::string& Banco) const;
    void DataCertificado();
    // The current company's folder made (one level) and shown in "Pasta:", and the CT-e component and its DACTE
    // pointed at its folders: at the start and at each company switch. Returns false, after saying why, when the
    // company's name cannot be a folder or the folder cannot be made.
    bool DefinirPastasEmpresa();
    bool RegimeEPadroes();
    void PreencherPadroesFiscais();
    // The datasets named (Tfrmmodule::DataSetsDaTroca, taken before the switch closed them) opened on the company's
    // database now connected.
    void AbrirDataSetsTroca(const std::vector<std::string>& Nomes);
    void ReconectarEmpresa(const TParametrosConexao& Anterior, const std::vector<std::string>& Abertos);
    void PreencherListaEmpresas();
    // The list read again as it opens, the company picked in it kept: a company saved meanwhile (the companies
    // window) can be picked at once.
    void AtualizarListaEmpresas();
    QWidget* MontarEmpresa(QWidget* Pai);
    void MontarPrincipal(QWidget* Pagina);
    void MontarCtes(QWidget* Pagina);
    QWidget* MontarDocumento(QWidget* Pai);
    QWidget* MontarDestinatario(QWidget* Pai);
    QWidget* MontarValores(QWidget* Pai);
    QWidget* MontarCargaTransporte(QWidget* Pai);
    QWidget* MontarMdfeVale(QWidget* Pai);
    QWidget* MontarItens(QWidget* Pai);
    QWidget* MontarBotoesCte(QWidget* Pai);
    void MontarPaineisAjuda(QWidget* Pagina);
    // "&Incluir CTE"'s transaction: the new record numbered, filled with its defaults and stored (notaEditor.cpp).
    void IncluirNota();
    void LigarEventosEditor();
    void AlternarPainel(QWidget* Painel, int TopoVisivel);
    void MontarConfiguracoes(QWidget* Pagina);
    void MontarImportarCte(QWidget* Pagina);  // notaImportacaoCTeTela.cpp
    void MontarRede(QWidget* Pagina);
    // A scroll area filling the tab page; returns the widget inside it, which holds the page's controls.
    QWidget* ConteudoRolavel(QWidget* Pagina);
    // The IMPORTAR CTE tab's stock memo and the entry import's button (notaImportarEntrada.cpp).
    QWidget* MontarEstoqueEntrada(QWidget* Pai);
    QWidget* MontarComponentesFiscais(QWidget* Pai);
    QWidget* MontarPaginaCertificado(QWidget* Pai);
    QWidget* MontarPaginaGeral(QWidget* Pai);
    QWidget* MontarPaginaWebService(QWidget* Pai);
    QWidget* MontarPaginaDocumentoAuxiliar(QWidget* Pai);
    QWidget* MontarPaginaEmail(QWidget* Pai);
    void LigarEventosEmail();
    // A column of the current company row (tblempresa); empty when no row is open.
    bool EmpresaAberta() const;
    std::string CampoEmpresa(const char* Campo) const;
    // The current company's database, which also names its folders; empty when no company is open.
    std::string BancoEmpresa() const;
    void GerarSintegra();
    QWidget* MontarManutencao(QWidget* Pai);  // maintenance tools
    void Executar(const char* Nome, void (Tfrmnota::*Handler)());
    void MontarCartaCorrecao();  // the correction letter's button (notaCorrecao.cpp)

    // Reprint, cleanup, service buttons and portals; LigarServicosFiscais hands their buttons to the runner.
    void MontarBotoesReimpressao();
    void LigarServicosFiscais();
    QWidget* MontarLimpezaArquivos(QWidget* Pai);
    QWidget* MontarServicosFiscais(QWidget* Pai);
    QLabel* RotuloPortal(const char* Nome, const char* Texto, void (Tfrmnota::*Handler)(), QWidget* Pai);
    void ConcluirReimpressao(const TPastasEmpresa& Pastas);
    void MostrarRespostas(const TDFeWebService& Servico);

    Tfrmmodule& modulo_;
    bool terminoPedido_ = false;
    bool saindo_ = false;  // "&Sair" asked about the values typed and not stored: closing asks no more
    std::map<std::string, QPointer<QWidget>> janelas_;
    TNavegacaoEnter* navegacaoEnter_ = nullptr;  // a child of the window
    std::unique_ptr<TComponentesFiscais> componentes_;
    std::unique_ptr<TSeletoresCte> seletores_;

    // Issuing a CT-e: its buttons, the reply page "Dados", the fiscal task runner and the watch on the current
    // record (notaEmissaoTela.cpp). The runner goes before the components its worker may be using.
    void LigarEmissao();
    // The CTES tab's fiscal row in the order of the clerk's work: issue and preview, reprint and mail, the events,
    // the imports, the portal.
    void OrdenarBotoesFiscais();
    std::unique_ptr<TExecutorFiscal> executorFiscal_;
    std::shared_ptr<void> vigiaRegistro_;  // stops watching tblnota when the window goes
    // CT-e events: their buttons and reply page, the buttons waiting while the fiscal runner works.
    void MontarEventosCTe();
};
