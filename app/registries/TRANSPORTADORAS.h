#pragma once

#include <vector>

#include <QDialog>

#include "app/base/SessaoFiscal.h"
#include "fiscal/lookup/ROZuCEP.h"

class QTabWidget;
class TDataSet;

// "TRANSPORTADORAS": the carriers and vehicle owners of table transp, edited through the data module's qtransp
// (cached updates: "&Gravar", "A&tualizar" and "&Excluir" apply them), with the vehicle data the MDF-e and the CT-e
// take from a carrier; the box "PLACA" stores a plate as the MDF-e carries it and refuses, as it is left, one that
// does not fit (PlacaVeiculo.h). Each opener makes its own instance; hiding the window closes it and closing frees it.
// The address comes from a zip code (ROZuCEP1, set up as the client registry's), the rest from the taxpayer-registry
// and federal CNPJ windows in mode "TRANSPORTADORAS". The page "Outros" lists the freight rows of the data
// module's current carrier (TBLITENSTRANSP) and totals them into tblsaldo. What was typed and not stored is asked
// about before the window closes (by its title bar, Esc or "&Sair": the list of carriers reads qtransp again then),
// at a company change and at the program's end (EdicoesPendentes.h), and before "A&tualizar" reads the carriers and
// their freight rows as the server holds them, as showing does when nothing is typed.
class TFRMTRANSPORTADORAS : public QDialog {
public:
    TFRMTRANSPORTADORAS(const TSessaoFiscal& Sessao, QWidget* Dono);

    TROZuCEP ROZuCEP1;
    QTabWidget* PageControl1;

    void btnIncluirClick();    // "&Incluir"
    void btnGravarClick();     // "&Gravar"
    void btnAtualizarClick();  // "A&tualizar"
    void btnExcluirClick();    // "&Excluir"
    void btnLocalizarClick();  // "&Localizar "
    void btnCepClick();        // "Endereço por Cep"
    void btnSintegraClick();   // "Buscar dados Sintegra"
    void btnReceitaClick();    // "Buscar Transportadora Receita"
    void btnCalculaClick();    // "CALCULA"

protected:
    void showEvent(QShowEvent* Evento) override;
    void hideEvent(QHideEvent* Evento) override;
    // Closing asks about the typing first; "Não fechar" keeps the window open.
    void done(int Resultado) override;

private:
    TDataSet& Transportadoras() const;
    // The datasets the window types into.
    std::vector<TDataSet*> DataSetsEditados() const;
    void MostrarEnderecos();
    QWidget* CriarPrincipal();
    QWidget* CriarOutros();

    TSessaoFiscal sessao_;
};
