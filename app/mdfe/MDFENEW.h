#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "app/base/SessaoFiscal.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QVariant;
class TDataSet;
class TExecutorFiscal;
class TfrmStatus;
class TROZuMail;
struct TAjustesFiscaisJanela;
struct TEventoMdfeDecidido;
struct TMemoEmail;
namespace mdfe {
class TROZuMDFe;
class TROZuMDFeDAMDFeRL;
struct TRetInfMDFeCollectionItem;
}  // namespace mdfe

// The predominant product and cargo kind (the layout's code) of a manifest while the desk's settings name none.
inline constexpr const char* ProdutoPredominantePadrao = "CALCADOS EM GERAL";
inline constexpr const char* TipoCargaPadrao = "01";

// The MDF-e desk "TFRMMDFENEW": composes, stores and deletes the carrier's cargo manifests (model 58) on the nine
// MDF-e tables of the session's data module, with their route states, documents, vehicle, owner, unloading cities
// and trailers, and marks the CT-e records a manifest holds (MarcasCte.h). The boxes "Placa" of the vehicle grid and
// of the trailer store a plate as the MDF-e carries it and refuse, as they are left, one that does not fit.
//
// A dialog owned by the main window, maximized, deleted when closed. Enter moves to the next control. Each action
// that writes several rows runs in one transaction of the company's connection, under the lock of the manifest it
// writes (ManifestoNoServidor.h): a failure rolls it all back, the desk shows what it showed before with what was
// typed, and the step's message or the error says so. "Gravar" stores the totals of the document lines the server
// holds. While the server holds the manifest shown authorized and neither closed nor cancelled, or its authorization
// is kept on disk unrecorded, its contents do not change (ManifestoAutorizado.h): "Gravar", "Excluir CTE/NFE",
// "Voltar NFS", "Selecionar CTE/NF", "Alterar Motorista" and every post of its grids, navigators and fields are
// refused by name, what was typed dropped. Handlers show their failures in the error box; none escapes into the
// event loop.
//
// The desk owns its MDF-e component and DAMDFE printing component, linked both ways, and its own fiscal task
// runner on its gauge: signing, sending, polling and mailing run on the runner's worker, with the fiscal and
// record buttons disabled; every dataset and widget stays on the GUI thread. While a task runs the desk does not
// close. What was typed and not stored stays in the datasets when the desk is closed (RegistrarEdicoesMdfe).
class TFRMMDFENEW : public QDialog {
public:
    TFRMMDFENEW(const TSessaoFiscal& Sessao, QWidget* Dono);
    ~TFRMMDFENEW() override;

    // The buttons' handlers.
    void FormShow();
    void NovoMdfe();                // "Novo MDFE"
    void Gravar();                  // "Gravar"
    void ExcluirMdfe();             // "Excluir MDFE Atual"
    void Anterior();                // "Anterior"
    void Proximo();                 // "Proximo"
    void CriarTabelas();            // "CRIAR TABELAS"
    void AdicionarUf();             // ">>"
    void ExcluirUf();               // "Excluir UF"
    void ExcluirDocumento();        // "Excluir CTE/NFE"
    void VoltarNfs();               // "Voltar NFS"
    void TotalDocumentos();         // "Tot Docs do MDFE"
    void OcultarChaves();           // "Ocultar"
    void InformarProprietario();    // "Informar Proprietario"
    void SalvarProprietario();      // "Salvar" on the owner panel
    void FecharProprietario();      // "X" on the owner panel
    void AjudaPercurso();           // "?" beside the route
    void AlternarAjuda();           // "?" beside the loading place
    void FecharAjuda();             // "X" on the help panel
    void EscolherCidadeDescarga();  // a click on the "Cidade Descarga" list
    void Relatorios();              // "Relatorios MDFE"
    // The lookup windows (locnotas.h, locmdfe.h, ibgemdf.h, regtransp.h).
    void SelecionarCtes();        // "Selecionar CTE/NF", modal
    void LocalizarMdfe();         // "Localizar MDFE"
    void TrocarCidadeCarga();     // "Trocar": the city window for the loading city
    void BuscarCidadeDescarga();  // "Buscar Cidade": the city window for the unloading city
    void AlterarMotorista();      // "Alterar Motorista": the carrier window for the vehicle, modal
    // Issue, printing and mail (MDFENEW_emissao.cpp).
    void StatusServico();  // "Status Serviço": the status service on the runner, its message shown
    // "Gerar MDFe". A manifest holding values the layout cannot take is refused naming their boxes
    // (ConferirValoresManifesto) before its XML is written or its key stored. The key is stored in the row before the
    // manifest is sent, and every later click sends under it: a row with a key and not marked sent is first finished
    // from the processed file kept under that key, or from the authority's situation of the key, and sent (under that
    // key) only when the authority does not hold it. The authorization is recorded in one post (key, protocol, sent);
    // when that fails, the clerk is told the protocol and that the next click finishes it. A manifest the server holds
    // as sent is not sent again.
    void GerarMdfe();
    void EnviarEmail();  // "Enviar por Email": the current manifest's files mailed again, on the runner
    // After the trip (MDFENEW_eventos.cpp): the authority's calls run on the runner, the rows they change are
    // written afterwards on the GUI thread in one transaction. Chosen files pass VerificarXMLExterno first.
    void ConsultarNaoEncerrados();  // "Consultar Não Encerrados": the list of the company's manifests not closed
    void EscolherNaoEncerrado();    // a click on that list
    // The closing and the cancellation go only as DecidirEventoMdfe (EventoMdfeDecidido.h) says, so that no manifest
    // ends both closed and cancelled.
    void EncerrarMdfe();         // a double click on that list: the closing event
    void FecharNaoEncerrados();  // "X" on the list's panel
    void CancelarMdfe();         // "Cancelar MDFE": the cancellation event of a chosen file
    // File tools (MDFENEW_arquivos.cpp).
    void CarregarManifesto();  // "Carregar Manifesto Enviado": a sent manifest's XML into the tables
    void ReimprimirMdfe();     // "Reimprimir MDFe"
    void CopiarCtes();         // "Copia Ctes": the current manifest's CT-e files into the CT-e folder's "copia"
    void ConsultarPortal();    // "Consultar informações MDFE": the national portal's query page
    void BaixarNoPortal();     // "Download MDFE", "Download XML MDFE": its XML download page
    void MostrarTags();        // hidden "BitBtn19": the main tags of a chosen manifest XML in MemoTags
    void LimparServicos();     // hidden "btlimpa": the service files of the company's MDF-e folder deleted

    // Configures both components from the main window's settings (session AjustesFiscais) and the company
    // folders: certificate, trusted authorities, schemas (SchemasMDFe), files and PDF (the company's MDF-e
    // folder), emission form, environment, state and libraries. Raises when the company has no usable name.
    void AplicarConfiguracao();
    // Builds the current manifest (number Numero) from the desk's tables into ROZuMDFe1's list, which the caller
    // emptied, and generates its XML, moving the gauge; the key's code is CodigoNumerico (that of the key kept for
    // the manifest), or drawn when it is 0. False, adding nothing, when the user declines the endorsement question.
    // A column that does not hold a number raises EROZuException naming it and its value. Plates are carried as
    // PlacaVeiculo.h normalises them; what the layout cannot take is left to the caller (ValoresManifesto.h).
    bool MontarManifesto(const std::string& Numero, int CodigoNumerico = 0);
    // Writes Memo's text to the reply file and shows the file in Navegador.
    void ExibirXML(QPlainTextEdit* Memo, QPlainTextEdit* Navegador);
    // Sends the mails Enviar gives on the runner's worker, through a sender of its own relaying the main
    // window's mail handlers; memo lines and messages come back to the GUI thread. Depois runs on the GUI thread
    // once they went (not after a failure, which the error box shows).
    void EnviarEmailsNoTrabalhador(
        const TAjustesFiscaisJanela& Ajustes,
        std::function<void(TROZuMail&, const TMemoEmail&, const std::function<void(const std::string&)>&)> Enviar,
        std::function<void()> Depois);

    // The manifest shown: its key stored before it is sent, or its authorization (key, protocol, sent) after, each
    // in one transaction under its lock. A failed record of an authorization raises the text saying that the
    // authority authorized it and that the next "Gerar MDFe" finishes the record.
    void GuardarChave(const std::string& Chave);
    void GravarAutorizacao(const std::string& Numero, const std::string& Chave, const std::string& Protocolo);

    // The main window's settings now (empty without a main window that gives them).
    TAjustesFiscaisJanela AjustesFiscais() const;
    const TSessaoFiscal& Sessao() const { return sessao_; }
    mdfe::TROZuMDFe& ROZuMDFe1() const;
    mdfe::TROZuMDFeDAMDFeRL& ROZuMDFeDAMDFeRL1() const;
    TExecutorFiscal& ExecutorFiscal() const { return *executor_; }

    // The city window's mode: empty, the loading city; "EX", the unloading city.
    std::string bibge;

    QTabWidget* PageControl1;
    // Tab "MDFE".
    QLineEdit *edtnummdfe, *edtnummdfe2, *edtmodelo, *edtserie, *edtemissao, *edtviagem, *edtchave;
    QLineEdit *edtinfadicionais, *edtinfcomplementar, *edtvalortotal, *edtpesototal, *edtufcarga;
    QComboBox *cbtipoemitente, *cbmodalidade, *cbtipotransportador, *cbformaemissao;
    QCheckBox *ckenviado, *ckcancelado, *ckencerrado;
    QTableView *gradeDocumentos, *gradePercurso, *gradeVeiculo, *listaDescarga;
    QComboBox* cbUF;  // the route's state
    QComboBox *cbrodado, *cbcarroceria;
    QLineEdit *edtcapkg, *edtcapm3, *edttara, *edtcep;
    QGroupBox* grupoReboque;  // "Informações do Reboque"
    QComboBox* cbreboquecarroceria;
    QLineEdit *edtreboquekg, *edtreboquem3, *edtreboquetara, *edtreboquerenavam, *edtreboqueplaca, *edtreboqueuf;
    QProgressBar* Gauge1;
    QLineEdit *edtcodmundescarga, *edtmundescarga;  // hidden: the chosen unloading city
    QGroupBox* PanelProprietario;
    QLineEdit *edtpropcnpj, *edtpropnome, *edtpropie, *edtpropuf, *edtproprntc;
    QFrame* PanelAjuda;
    QLineEdit* edtot;  // hidden: the count of documents
    QPlainTextEdit* Memochaves;
    QLineEdit* edtprodpred;  // the predominant product's text, a setting of the desk
    QComboBox* cbtipocarga;  // its cargo kind
    QPushButton* btnOcultar;
    // Tab "Respostas".
    QPlainTextEdit *MemoResp, *WBResposta, *MemoDados, *memoRespWS;
    QTableView *gradeMdfe, *gradeNfs, *gradeUfs, *gradeMunDescarga;
    // The bottom panel.
    QPushButton *btnNovo, *btnGravar, *btnExcluir, *btnAnterior, *btnProximo, *btnExcluirDoc, *btnVoltarNfs,
        *btnTotDocs, *btnCriarTabelas, *btnRelatorios, *btnSelecionar, *btnLocalizar;
    QPushButton *btnTrocar, *btnBuscarCidade, *btnAlterarMotorista;
    QPushButton *btnStatusServico, *btnGerarMdfe, *btnEnviarEmail;
    QPushButton *btnNaoEncerrados, *btnCancelarMdfe, *btnCarregarManifesto, *btnReimprimir, *btnCopiaCtes,
        *btnConsultarPortal, *btnDownloadMdfe, *BitBtn19, *btlimpa;
    // The panel of the manifests not closed, hidden until the query.
    QFrame* PanelEncerrados;
    QTableView* gradeEncerrados;
    QLineEdit* ednumero;        // "MDFE Selecionado"
    QPlainTextEdit* MemoChave;  // "Chave Acesso"
    QPlainTextEdit* MemoTags;   // hidden: the tag view's text

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;
    void reject() override;

private:
    void Montar();
    QWidget* MontarCabecalho(QWidget* Pai);
    QWidget* MontarProdutoPredominante(QWidget* Pai);
    QWidget* MontarDetalhes(QWidget* Pai);
    QWidget* MontarVeiculo(QWidget* Pai);
    QWidget* MontarReboque(QWidget* Pai);
    QWidget* MontarPaineis(QWidget* Pai);
    QWidget* MontarRespostas(QWidget* Pai);
    QWidget* MontarBotoes(QWidget* Pai);
    QWidget* MontarNaoEncerrados(QWidget* Pai);
    QPushButton* Botao(const char* Nome, const char* Texto, void (TFRMMDFENEW::*Handler)(), QWidget* Pai);

    TDataSet& DS(const char* Nome) const;
    TDataSet& Aberto(const char* Nome) const;  // opened when it is not
    // Runs Passos in one transaction, with the manifest shown locked first when the steps write its rows;
    // a failure is rolled back and the desk goes back to what it showed before, what was typed included, to be
    // read again before its next write; the failure goes on with a line saying so.
    void EmTransacaoMdfe(const std::function<void()>& Passos, bool NoManifestoAtual = false);
    // Before a question or a window that would change the manifest shown: refused as its contents are fixed
    // (ManifestoAutorizado.h), the desk then reading it again.
    void ExigirConteudoAlteravelAntes();
    // The desk's datasets read again (pending edits dropped).
    void Reler();
    void RelerCtes();
    // Child rows started but left with nothing typed are dropped before the manifest changes, so that moving
    // does not store them empty.
    void DescartarIniciadas();
    std::string NumeroAtual() const;
    std::vector<TDataSet*> DataSetsManifesto() const;  // tblmdfe and its child tables' datasets
    // The manifest's datasets, whose values typed and not stored outlive the desk, named to the clerk at the
    // program's end and before a company change; "Gravar" of a desk made for it, never shown, stores them.
    void RegistrarEdicoesMdfe();
    // The window of that class made at start-up for the main window, else one owned by the desk that frees itself
    // when closed.
    template <class T>
    T* JanelaResidente(const char* Classe);
    bool ConferirGravacao();
    // The popup of the component's progress: the one made at start-up, else one made now for the main window.
    TfrmStatus& Status();
    void MostrarStatus(int Estado);  // a TStatusROZuMDFe
    void LigarComponentes();
    bool PodeFechar();
    void GravarNaoEncerrados(const std::vector<mdfe::TRetInfMDFeCollectionItem>& Lista);
    // After "Consultar Não Encerrados": the closings and cancellations registered by the authority and kept on disk,
    // of the manifests the server holds open and Listados (the authority's manifests not closed) leaves out, recorded
    // without a send.
    void ConcluirEventosGuardados(const std::vector<mdfe::TRetInfMDFeCollectionItem>& Listados);
    void RelerEncerrados();
    // Sends the queued event on the runner, unless its processed file kept from an earlier send holds its
    // registration, which is then taken without sending; the reply is shown whatever came of it, and Registrado
    // runs on the GUI thread only when the authority registered the event. Registrado failing, the clerk is told
    // that the authority registered Evento ("O cancelamento do MDF-e 2 foi registrado na SEFAZ"), its protocol
    // and that Botao finishes the recording.
    void EnviarEventoMdfe(const std::string& Evento, const std::string& Botao, std::function<void()> Registrado);
    // The closing or the cancellation of the manifest of key Chave, its row Id numbered Numero, not sent
    // (DecidirEventoMdfe): the other event kept on disk is recorded first, in one transaction with its row of the list
    // shown closed when it is; a failure of that record says that Botao finishes it. Then the desk and the list are
    // read again and the clerk is told why nothing was sent.
    void RecusarEventoMdfe(const TEventoMdfeDecidido& Decisao, const QVariant& Id, const std::string& Numero,
                           const std::string& Chave, const std::string& Botao);

    TSessaoFiscal sessao_;
    bool mostrada_ = false;
    struct TComponentes;
    std::unique_ptr<TComponentes> componentes_;
    // Declared after the components, so that it goes first, waiting for its worker.
    std::unique_ptr<TExecutorFiscal> executor_;
};
