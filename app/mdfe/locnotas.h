#pragma once

#include <string>
#include <vector>

#include <QVariant>

#include <QDialog>

#include "app/base/SessaoFiscal.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
struct TSituacaoCTe;

// "Localizar Notas": the invoice lines of the CT-e records (tblqitensnotassai) not yet in a manifest, found by CT-e,
// destination state, client, invoice number, carrier or access key, and the pick of a line into the desk's current
// manifest (a double click on the grid). Made at start-up, owned by the main window, shown modally by the desk.
//
// A pick checks that the manifest's contents may change (ManifestoAutorizado.h), that the line's CT-e was sent,
// neither cancelled nor denied, and that it is not in the manifest yet, then writes in one transaction the
// line's marks, the manifest's document line, its vehicle (from the first CT-e picked), the CT-e record's marks and
// the manifest's unloading cities, one per city in the order the documents name them; a failure leaves all of them
// as they were. A pick that is refused or fails keeps the window open.
class Tfrmlocnotas : public QDialog {
public:
    Tfrmlocnotas(const TSessaoFiscal& Sessao, QWidget* Dono);

    void FormShow();
    void FiltrarCte();         // "CTE" changed
    void FiltrarUf();          // "Uf de Destino" changed
    void FiltrarCliente();     // "CLIENTE" changed
    void FiltrarNumeroNota();  // "Numero Nota" changed
    void FiltrarTransporte();  // "TRANSPORTE" changed
    void BuscarChaveCte();     // leaving "CHAVE ACESSO CTE"
    void BuscarChaveNfe();     // leaving "CHAVE ACESSO NFE"
    void UsarFiltroData();     // "Usar Filtro Data" clicked
    void Ok();                 // "Ok"
    void TotalNfes();          // "Total de NFES"
    void PegarChaveXml();      // "Pegar chave de acesso no xml"
    void CliqueLista();        // a click on the grid
    void Selecionar();         // a double click on the grid: the pick

    QDateEdit* DateTimePicker1;  // "Dt CTE Inicial"
    QCheckBox* ckFiltroData;     // "Usar Filtro Data"
    QLineEdit *edtCte, *edtUf, *edtCliente, *edtNumeroNota, *edtTransporte, *edtChaveCte, *edtChaveNfe;
    QComboBox* cbPor;  // "Por": Todos, Estado, Cidade
    QPushButton *btnOk, *btnTotal, *btnPegarChave;
    QTableView *DBGrid1, *gradeCtes;
    QProgressBar* Gauge1;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Lista(const std::string& Sql, std::vector<QVariant> Valores = {});
    void Ctes(const std::string& Sql, std::vector<QVariant> Valores = {});
    bool ManifestoDoTransportador() const;
    std::string Data() const;
    // The refused picks' checks: the message of the first that fails, or empty.
    std::string Recusa(const std::string& NotaFiscal, const std::string& Chave, const TSituacaoCTe& Cte);
    struct TEscolha;
    void Gravar(const TEscolha& Escolha);
    void Reler();

    TSessaoFiscal sessao_;
};
