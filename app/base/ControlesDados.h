#pragma once

#include <string>

#include <QObject>
#include <QVariant>

#include "app/base/NumerosCadastro.h"
#include "app/base/RegraTexto.h"
#include "platform/db/DataSet.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Data-aware controls: a plain Qt control shows one field of the current row of a data source's dataset and hands
// what the user types to that field. Typing into a control whose dataset is in browse state first puts its row into
// editing, unless the data source's automatic editing is off or the dataset cannot be changed: then the control shows
// the field again and nothing is written. A field with no row to hold it (the dataset closed or empty) takes nothing
// and never begins a row: an edit or memo is closed (read-only, shown with the window's background) until there is a
// row, and a list or check box changed meanwhile goes back and the clerk is told (SemRegistroParaDigitado). A row is
// begun only by the window's own "Incluir". Text goes to the field as it is typed; a number or date that cannot be read
// yet goes when the control is left or the row is posted, and a post fails with the field's name while it still cannot
// be read. Every change of the dataset (open, close, move, post, cancel, a value set by code) shows the current value
// again.
//
// The binding is a child of its control and ends with it; the data source and its dataset must outlive it. A
// text field's declared length bounds what is typed or chosen (an edit takes no more; a list's item is cut).
class TCampoDados : public QObject {
public:
    ~TCampoDados() override;

    TDataSource& Fonte() const { return *fonte_; }
    const std::string& Campo() const { return campo_; }
    // Binds the control to another data source (the same field name).
    void DefinirFonte(TDataSource& Fonte);
    // Shows the field's value of the current row; empty without an open dataset, a row or the field.
    void Mostrar();
    // Hands a pending typed value to the field now; raises the dataset's error when it cannot be read.
    void Gravar();

protected:
    TCampoDados(QWidget* Controle, TDataSource& Fonte, std::string Campo);
    // The control's part: put a value (as the field shows it) into the control, and read what it holds.
    virtual void Exibir(const std::string& Texto) = 0;
    virtual std::string Conteudo() const = 0;
    // The field's value as this kind of control shows it (TextoExibido by default).
    virtual std::string TextoDoCampo(TField Campo) const;
    // Why the field cannot take Texto (what Conteudo gives), naming the box; empty when it can.
    virtual std::string Recusa(const std::string&) const { return {}; }
    // Closes the control to typing while there is no row, and opens it again (a control that takes no typing does
    // nothing).
    virtual void Fechar(bool) {}
    // The user changed the control: start editing and write through (see the class comment).
    void Alterado();
    bool Exibindo() const { return exibindo_; }

private:
    void Observar();
    void DeixarDeObservar();
    void Mudou(TMudancaDataSet Mudanca, int Indice);
    TDataSet* DataSet() const { return fonte_->DataSet; }
    bool Escrever(bool Forcar);

    TDataSource* fonte_;
    std::string campo_;
    TDataSet* observado_ = nullptr;
    int observador_ = 0;
    bool exibindo_ = false;    // the control is being filled from the field
    bool escrevendo_ = false;  // the field is being set from the control
    bool pendente_ = false;    // typed but not yet handed to the field
};

// What the clerk is told when a list or check box is changed with no row to hold the value.
inline constexpr const char* SemRegistroParaDigitado =
    "Não há registro nesta tela para guardar o que foi escolhido: nada foi gravado. Inclua um registro, ou escolha "
    "um, antes de preencher este campo.";

// The mask money shows with: two decimals and the workstation's separators ("1.234,50").
inline constexpr const char* MascaraMoeda = "#,##0.00";

// The makers. The control keeps its object name and parent; the binding is returned for later rebinding.
// A number field may show by a mask (FormatarNumeroSistema: MascaraMoeda for money); what is typed is read as without
// one, thousands separators allowed.
TCampoDados* LigarEdit(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, std::string Mascara = {});
// A text field whose box follows a rule (RegraTexto.h): the field takes what is typed as the rule stores it, and never
// a text the rule refuses, which stays pending, as a number not yet readable does; left, the box shows what the field
// took.
TCampoDados* LigarEdit(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, TRegraTexto Regra);
// A number of the registries (zip code, CNPJ/CPF, phone, state registration): the field takes what is typed as the
// registries store it (NumeroGuardado: its digits, an alphanumeric CNPJ whole), and the edit shows the stored number
// with its mask.
TCampoDados* LigarNumeroCadastro(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, TNumeroCadastro Numero);
// A read-only edit: shows the field, by the mask if one is given, and never writes.
TCampoDados* LigarSomenteLeitura(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, std::string Mascara = {});
// A list with its items set: the field holds the item's text. An editable list also takes typed text; a fixed
// list shows no item when the field holds none of them.
TCampoDados* LigarCombo(QComboBox* Combo, TDataSource& Fonte, std::string Campo);
// A check box: "1" when ticked, "0" when not; it shows ticked only for "1".
TCampoDados* LigarCaixa(QCheckBox* Caixa, TDataSource& Fonte, std::string Campo);
TCampoDados* LigarMemo(QPlainTextEdit* Memo, TDataSource& Fonte, std::string Campo);

// The text data-aware controls show for a value of a field of that kind: numbers with the workstation's decimal
// separator, dates in its short format; empty for null.
std::string TextoExibido(const QVariant& Valor, TTipoCampo Tipo);
