#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QWidget>

class QComboBox;
class QDateEdit;
class QProgressBar;
class QTableView;
class TDataSet;
class Tfrmmodule;

// The MDF-e reports window: the CT-e carried by the manifest chosen in DBGrid1, by the manifests of a period or
// by those of one driver in the period, each CT-e once and only when it was sent and not cancelled, previewed as
// RLReportCTE with the freight and cargo totals; and the drivers of the period's manifests loaded into the
// drivers list (cadvendedor, also the contacts list of the CT-e reports window).
//
// A top-level window owned by Dono; it deletes itself when closed and maximizes itself when shown. The data
// module must outlive it. The report rows live in qnotastemp, whose cached updates are never applied; the totals
// go into the one row of saldo. The manifests, their documents and vehicles and the CT-e records are read by
// number, so that the current rows of the MDF-e desk and of the CT-e editor stay where they are. Periods are whole
// days, both ends included. The handlers show their failures in the error box.
class TfrmrelCtes : public QWidget {
public:
    TfrmrelCtes(Tfrmmodule& Modulo, QWidget* Dono);

    void RelatorioDoManifesto();  // "Relatorio de NFs por Cte"
    void CarregarMotoristas();    // "Carregar Motoristas"
    void PorDatas();              // "MDFE Por datas"
    void PorMotorista();          // "MDFE Por Motorista entre as  datas"

    QTableView *DBGrid1, *DBGrid2, *DBGrid3;
    QDateEdit *D1, *d2;
    QComboBox* dbcombobox1;
    QProgressBar* Gauge1;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    struct TListagem {
        int Manifestos = 0;
        int Ctes = 0;
        double Fretes = 0, Cargas = 0;
        bool ComTransportador = false;
        std::set<std::string> Listados = {};
    };

    void Montar();
    QWidget* MontarManifestos(QWidget* Pai);
    QWidget* MontarMotoristas(QWidget* Pai);
    void Executar(void (TfrmrelCtes::*Acao)());

    TDataSet& DS(const char* Nome) const;
    TDataSet& Linhas() const;
    // qnotastemp open; when the table is missing it is made first.
    void AbrirLinhas();
    // The message, then no report rows and no saldo row.
    void IniciarListagem(const char* Aviso);
    // The numbers of the manifests issued in the period, in order of number when Ordenados.
    std::vector<std::string> ManifestosDoPeriodo(bool Ordenados);
    std::vector<std::string> DocumentosDoManifesto(const std::string& Manifesto);
    // The driver of the manifest's first vehicle row; none without one.
    std::optional<std::string> CondutorDoManifesto(const std::string& Manifesto);
    // Adds the report row of the CT-e of that number unless it is listed already, missing, not sent or cancelled.
    void Coletar(TListagem& Listagem, const std::string& Numero);
    // The totals into saldo, then the preview.
    void EncerrarListagem(const TListagem& Listagem, const std::string& Motorista);
    // The drivers list's names in dbcombobox1.
    void MostrarMotoristas();

    Tfrmmodule& modulo_;
};

// A driver's name as the drivers list keeps it: a to z in capitals, cut to the list's 50 characters.
std::string NomeMotorista(const std::string& Condutor);
