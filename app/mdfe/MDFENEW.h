#pragma once

#include <functional>
#include <string>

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
class TDataSet;

// The MDF-e desk "TFRMMDFENEW": composes, stores and deletes the carrier's cargo manifests (model 58) on the nine
// MDF-e tables of the session's data module, with their route states, documents, vehicle, owner, unloading cities
// and trailers, and marks the CT-e records a manifest holds (MarcasCte.h).
//
// A dialog owned by the main window, maximized, deleted when closed. Enter moves to the next control. Each action
// that writes several rows runs in one transaction of the company's connection: a failure rolls it all back,
// reads the desk's datasets again and shows the step's message or the error. Handlers show their failures in the
// error box; none escapes into the event loop.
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
    QPushButton* btnOcultar;
    // Tab "Respostas".
    QPlainTextEdit *MemoResp, *WBResposta, *MemoDados, *memoRespWS;
    QTableView *gradeMdfe, *gradeNfs, *gradeUfs, *gradeMunDescarga;
    // The bottom panel.
    QPushButton *btnNovo, *btnGravar, *btnExcluir, *btnAnterior, *btnProximo, *btnExcluirDoc, *btnVoltarNfs,
        *btnTotDocs, *btnCriarTabelas, *btnRelatorios, *btnSelecionar, *btnLocalizar;
    QPushButton *btnTrocar, *btnBuscarCidade, *btnAlterarMotorista;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Montar();
    QWidget* MontarCabecalho(QWidget* Pai);
    QWidget* MontarDetalhes(QWidget* Pai);
    QWidget* MontarVeiculo(QWidget* Pai);
    QWidget* MontarReboque(QWidget* Pai);
    QWidget* MontarPaineis(QWidget* Pai);
    QWidget* MontarRespostas(QWidget* Pai);
    QWidget* MontarBotoes(QWidget* Pai);
    QPushButton* Botao(const char* Nome, const char* Texto, void (TFRMMDFENEW::*Handler)(), QWidget* Pai);

    TDataSet& DS(const char* Nome) const;
    TDataSet& Aberto(const char* Nome) const;  // opened when it is not
    // Runs Passos in one transaction; a failure is rolled back, the datasets are read again and it goes on.
    void EmTransacaoMdfe(const std::function<void()>& Passos);
    // The desk's datasets read again (pending edits dropped), and tblnota and tblitensnota on the editor's row.
    void Reler();
    void RelerCtes();
    // Puts the dataset into editing: its current row, or a new one linked to the manifest when it is empty.
    void EditarOuIniciar(TDataSet& DataSet);
    // Child rows started but left with nothing typed are dropped before the manifest changes, so that moving
    // does not store them empty.
    void DescartarIniciadas();
    std::string NumeroAtual() const;
    // The window of that class made at start-up for the main window, else one owned by the desk that frees itself
    // when closed.
    template <class T>
    T* JanelaResidente(const char* Classe);
    bool ConferirGravacao();

    TSessaoFiscal sessao_;
    bool mostrada_ = false;
};
