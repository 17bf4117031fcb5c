/*
 * Saves and loads the fiscal settings through a single table of keys. Each row ties an INI section
 * and key to a window control, a company column or a constant empty text, and std::visit picks the
 * conversion from the kind of source. Saving writes the INI first, then copies the library
 * choices, the SSL type and the certificate serial into the open company row. Loading runs in the
 * same order, so a company value replaces the one from the INI, and both paths end in
 * AplicarConfiguracao. The combo boxes must be filled before a load, because a position is only
 * accepted if the list already has it.
 */
#include <optional>
#include <variant>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "app/base/ComponentesFiscais.h"
#include "app/base/RadioGroup.h"
#include "app/cte/ListasConfiguracao.h"
#include "app/cte/nota.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/BibliotecasDisponiveis.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

// The settings INI of the fiscal components (one row per key, read and written by one routine each) and the
// company row's columns that override it.

namespace {

std::string TextoDoCampo(const QLineEdit* Edit) { return Edit->text().toStdString(); }

// How a key is kept: a whole number, a text, a Boolean "1"/"0", or a password (kept encrypted).
enum class TTipoChave { Inteiro, Texto, Logico, Senha };

struct TCampoEmpresaIni {  // written from a column of the company row, never read
    const char* Campo;
};
struct TValorVazio {};  // always written empty, never read

using TOrigemChave = std::variant<QComboBox * Tfrmnota::*, QLineEdit * Tfrmnota::*, QCheckBox * Tfrmnota::*,
                                  QSpinBox * Tfrmnota::*, TRadioGroup * Tfrmnota::*, TCampoEmpresaIni, TValorVazio>;

// Tipo matters only where one control can be kept in two ways: a combo box as position or text, an
// edit as plain or encrypted text. Check boxes, spin boxes and radio groups are converted by their
// own type, whatever Tipo says. Origem is a pointer to member, so the table needs no window until
// a routine applies it with this->*.
struct TChaveIni {
    const char* Secao;
    const char* Chave;
    TTipoChave Tipo;
    TOrigemChave Origem;
    // An empty text is still a default: the key is read, and the edit is cleared when the key is
    // missing. Only nullopt makes LerConfiguracao skip the row, as for UF, which it takes from the
    // company instead.
    std::optional<std::string> Padrao;  // the value of a missing key; none for a key that is not read
};

// Joins the lambdas given to std::visit into one overload set. A new alternative in TOrigemChave
// that no lambda accepts stops both visits from compiling, so a kind of source cannot be added to
// saving and forgotten in loading.
template <class... F>
struct TSobrecarga : F... {
    using F::operator()...;
};

using enum TTipoChave;

// The keys in the order they are written and read.
std::vector<TChaveIni> ChavesIni() {
    // The table is built anew at each call, so the folder defaults are worked out at that moment.
    // Defaults are texts even for numbers and Booleans: "5000" becomes 5000 for the spin box, and
    // "1" means checked.
    return {
        {"Certificado", "SSLLib", Inteiro, &Tfrmnota::cbSSLLib, std::to_string(BibliotecaPadrao)},
        {"Certificado", "CryptLib", Inteiro, &Tfrmnota::cbCryptLib, std::to_string(CryptLibPadrao)},
        {"Certificado", "HttpLib", Inteiro, &Tfrmnota::cbHttpLib, std::to_string(HttpLibPadrao)},
        {"Certificado", "XmlSignLib", Inteiro, &Tfrmnota::cbXmlSignLib, std::to_string(XmlSignLibPadrao)},
        {"Certificado", "Caminho", Texto, &Tfrmnota::edtCaminho, ""},
        {"Certificado", "Senha", Senha, &Tfrmnota::edtSenha, ""},
        {"Certificado", "NumSerie", Texto, &Tfrmnota::edtNumSerie, ""},
        {"Certificado", "ModuloPKCS11", Texto, &Tfrmnota::edtModuloPKCS11, ""},
        {"Geral", "AtualizarXML", Logico, &Tfrmnota::cbxAtualizarXML, "1"},
        {"Geral", "ExibirErroSchema", Logico, &Tfrmnota::cbxExibirErroSchema, "1"},
        {"Geral", "FormatoAlerta", Texto, &Tfrmnota::edtFormatoAlerta, TGeralConf::FormatoAlertaPadrao},
        {"Geral", "FormaEmissao", Inteiro, &Tfrmnota::cbFormaEmissao, "0"},
        {"Geral", "ModeloDF", Inteiro, &Tfrmnota::cbModeloDF, "0"},
        // The services tables list the layout 3.00 alone: at 2.00 the events would find no address.
        {"Geral", "VersaoDF", Inteiro, &Tfrmnota::cbVersaoDF, std::to_string(cte::ve300)},
        {"Geral", "RetirarAcentos", Logico, &Tfrmnota::cbxRetirarAcentos, "1"},
        {"Geral", "Salvar", Logico, &Tfrmnota::ckSalvar, "1"},
        {"Geral", "PathSalvar", Texto, &Tfrmnota::edtPathLogs, PastaDoPrograma() + "Logs"},
        {"Geral", "PathSchemas", Texto, &Tfrmnota::edtPathSchemas, CaminhoComBarra(PastaInstalacao()) + "Schemas"},
        {"WebService", "UF", Texto, &Tfrmnota::cbUF, std::nullopt},
        {"WebService", "Ambiente", Inteiro, &Tfrmnota::rgTipoAmb, "0"},
        {"WebService", "Visualizar", Logico, &Tfrmnota::cbxVisualizar, "0"},
        {"WebService", "SalvarSOAP", Logico, &Tfrmnota::cbxSalvarSOAP, "0"},
        {"WebService", "AjustarAut", Logico, &Tfrmnota::cbxAjustarAut, "0"},
        {"WebService", "Aguardar", Texto, &Tfrmnota::edtAguardar, "0"},
        {"WebService", "Tentativas", Texto, &Tfrmnota::edtTentativas, "5"},
        {"WebService", "Intervalo", Texto, &Tfrmnota::edtIntervalo, "0"},
        {"WebService", "TimeOut", Inteiro, &Tfrmnota::seTimeOut, "5000"},
        {"WebService", "SSLType", Inteiro, &Tfrmnota::cbSSLType, "0"},
        {"WebService", "SSLTypemdfe", Inteiro, &Tfrmnota::cbSSLTypemdfe, "0"},
        {"WebService", "ArquivosCA", Texto, &Tfrmnota::edtArquivosCA, ""},
        {"Email", "From", Texto, TCampoEmpresaIni{"@email"}, std::nullopt},
        {"Email", "FromName", Texto, TCampoEmpresaIni{"Nome"}, std::nullopt},
        {"Email", "Host", Texto, &Tfrmnota::edtHost, ""},
        {"Email", "Port", Texto, &Tfrmnota::edtPort, ""},
        {"Email", "User", Texto, &Tfrmnota::edtUser, ""},
        {"Email", "Pass", Senha, &Tfrmnota::edtPassword, ""},
        {"Email", "TLS", Logico, &Tfrmnota::chkTLS, "0"},
        {"Email", "SSL", Logico, &Tfrmnota::chkSSL, "0"},
        {"Email", "DefaultCharset", Inteiro, &Tfrmnota::cbbDefaultCharset, "27"},
        {"Email", "IdeCharset", Inteiro, &Tfrmnota::cbbIdeCharSet, "15"},
        {"Email", "recebecopia", Logico, &Tfrmnota::chkrecebecopia, "0"},
        {"Email", "Mensagem", Texto, TValorVazio{}, std::nullopt},
        {"DACTE", "Tipo", Inteiro, &Tfrmnota::rgTipoDACTE, "0"},
        {"DACTE", "LogoMarca", Texto, &Tfrmnota::edtLogoMarca, ""},
        {"numcopias", "numcopias", Texto, &Tfrmnota::editcopias, ""},
    };
}

// The company columns that keep the library choices, each with its list.
struct TColunaLista {
    const char* Campo;
    QComboBox* Tfrmnota::*Lista;
};
// These columns hold the list position as text, the same number the INI keeps under the key of
// that name.
constexpr TColunaLista ColunasListas[] = {
    {"SSLLib", &Tfrmnota::cbSSLLib},
    {"CryptLib", &Tfrmnota::cbCryptLib},
    {"HttpLib", &Tfrmnota::cbHttpLib},
    {"XmlSignLib", &Tfrmnota::cbXmlSignLib},
};
// Kept apart from the table above because LerConfiguracao applies it twice, before and after the
// other lists.
constexpr TColunaLista ColunaSSLType{"ssltype", &Tfrmnota::cbSSLType};

// A position outside the list leaves it without a selection.
void Selecionar(QComboBox* Lista, int Indice) {
    // In a list of four names, 3 selects the last one, while 4 or -1 clears the selection.
    Lista->setCurrentIndex(Indice >= 0 && Indice < Lista->count() ? Indice : -1);
}

// Refilling drops the current selection and goes back to the first name, so a saved choice has to
// be loaded after this, not before.
void Preencher(QComboBox* Lista, const std::vector<std::string>& Nomes) {
    Lista->clear();
    for (const std::string& n : Nomes) Lista->addItem(QString::fromStdString(n));
    Lista->setCurrentIndex(0);
}

}  // namespace

std::string Tfrmnota::ArquivoConfiguracao() { return PastaDoPrograma() + NomePrograma + ".ini"; }

// Both boxes share one list of names, and the defaults "27" and "15" of their keys are positions
// in it.
void Tfrmnota::PreencherListasCharset() {
    Preencher(cbbDefaultCharset, NomesMimeChar());
    Preencher(cbbIdeCharSet, NomesMimeChar());
}

// The order of the names is part of the saved format, since only positions are stored: a saved 2
// selects the third name, whatever it is. Reordering a list would change the meaning of existing
// settings.
void Tfrmnota::PreencherListasComponentes() {
    const std::pair<QComboBox*, std::vector<std::string>> listas[] = {
        {cbSSLLib, NomesSSLLib()},
        {cbCryptLib, NomesSSLCryptLib()},
        {cbHttpLib, NomesSSLHttpLib()},
        {cbXmlSignLib, NomesSSLXmlSignLib()},
        {cbSSLType, NomesSSLType()},
        {cbSSLTypemdfe, NomesSSLType()},
        {cbFormaEmissao, NomesTipoEmissao()},
        {cbModeloDF, NomesModeloCTe()},
        {cbVersaoDF, NomesVersaoCTe()},
    };
    for (const auto& [lista, nomes] : listas) Preencher(lista, nomes);
}

bool Tfrmnota::EmpresaAberta() const {
    const TDataSet& empresa = modulo_.Table("tblempresa");
    return empresa.Active() && !empresa.IsEmpty();
}

// An empty result means either no open company or a blank column. LerConfiguracao relies on this
// for the library lists and the SSL type, where empty leaves the INI's choice in place.
std::string Tfrmnota::CampoEmpresa(const char* Campo) const {
    return EmpresaAberta() ? modulo_.Table("tblempresa").FieldByName(Campo).AsString() : "";
}

std::string Tfrmnota::BancoEmpresa() const { return BancoDaEmpresa(modulo_.Table("tblempresa")); }

// Without an open company only the INI is written, and the two company keys of the Email section
// are written empty.
void Tfrmnota::GravarConfiguracao() {
    TIniFile ini(ArquivoConfiguracao());
    ini.MarcarSigiloso();  // it keeps the passwords, encrypted
    const TConfiguracoes& conf = ROZuCTe1().Configuracoes();
    for (const TChaveIni& c : ChavesIni()) {
        std::visit(TSobrecarga{
                       [&](QComboBox* Tfrmnota::*m) {
                           QComboBox* lista = this->*m;
                           // A list without a selection is saved as -1, which Selecionar turns
                           // back into no selection at the next load. The state list is the one
                           // saved by its text.
                           if (c.Tipo == Inteiro)
                               ini.WriteInteger(c.Secao, c.Chave, lista->currentIndex());
                           else
                               ini.WriteString(c.Secao, c.Chave, lista->currentText().toStdString());
                       },
                       [&](QLineEdit* Tfrmnota::*m) {
                           const std::string valor = TextoDoCampo(this->*m);
                           // Encryption here must stay paired with DecifrarSenhaIni, which
                           // LerConfiguracao and EsquecerPINRecusado use on the same values.
                           ini.WriteString(c.Secao, c.Chave, c.Tipo == Senha ? conf.CifrarSenhaIni(valor) : valor);
                       },
                       [&](QCheckBox* Tfrmnota::*m) { ini.WriteBool(c.Secao, c.Chave, (this->*m)->isChecked()); },
                       [&](QSpinBox* Tfrmnota::*m) { ini.WriteInteger(c.Secao, c.Chave, (this->*m)->value()); },
                       [&](TRadioGroup* Tfrmnota::*m) { ini.WriteInteger(c.Secao, c.Chave, (this->*m)->ItemIndex()); },
                       [&](TCampoEmpresaIni e) { ini.WriteString(c.Secao, c.Chave, CampoEmpresa(e.Campo)); },
                       [&](TValorVazio) { ini.WriteString(c.Secao, c.Chave, ""); },
                   },
                   c.Origem);
    }

    if (EmpresaAberta()) {
        TDataSet& empresa = modulo_.Table("tblempresa");
        empresa.Edit();
        for (const TColunaLista& c : ColunasListas)
            empresa.FieldByName(c.Campo).SetAsString(std::to_string((this->*c.Lista)->currentIndex()));
        empresa.FieldByName(ColunaSSLType.Campo).SetAsString(std::to_string(cbSSLType->currentIndex()));
        // Takes the serial number from the edit, so one just chosen or imported reaches the
        // company row only through this save.
        empresa.FieldByName("numeroserie").SetAsString(TextoDoCampo(edtNumSerie));
        empresa.Post();
        // The post ended the edit; this opens another, so the row is in edit state while the
        // configuration is applied.
        empresa.Edit();
    }
    AplicarConfiguracao();
}

// The steps depend on each other: the INI fills the controls, the company row overrides some of
// them, and only then is the result applied.
void Tfrmnota::LerConfiguracao() {
    const TMemIniFile ini(ArquivoConfiguracao());
    const TConfiguracoes& conf = ROZuCTe1().Configuracoes();
    for (const TChaveIni& c : ChavesIni()) {
        if (!c.Padrao) continue;
        const std::string& padrao = *c.Padrao;
        // Called only by the controls that hold numbers, so defaults such as folders and messages
        // are never converted to an integer.
        const auto inteiro = [&] { return ini.ReadInteger(c.Secao, c.Chave, TextoParaInteiro(padrao)); };
        std::visit(
            TSobrecarga{
                [&](QComboBox* Tfrmnota::*m) { Selecionar(this->*m, inteiro()); },
                [&](QLineEdit* Tfrmnota::*m) {
                    std::string valor = ini.ReadString(c.Secao, c.Chave, padrao);
                    // An older value kept in the clear is read as it is and encrypted at the next save.
                    if (c.Tipo == Senha) valor = conf.DecifrarSenhaIni(valor, "");
                    (this->*m)->setText(QString::fromStdString(valor));
                },
                [&](QCheckBox* Tfrmnota::*m) { (this->*m)->setChecked(ini.ReadBool(c.Secao, c.Chave, padrao == "1")); },
                [&](QSpinBox* Tfrmnota::*m) { (this->*m)->setValue(inteiro()); },
                [&](TRadioGroup* Tfrmnota::*m) { (this->*m)->SetItemIndex(inteiro()); },
                [](TCampoEmpresaIni) {},
                [](TValorVazio) {},
            },
            c.Origem);
    }

    const std::string uf = CampoEmpresa("Estado");
    // Cleared first, so a company without a state, or with one the list lacks, leaves no
    // selection. The comparison ignores case: "sp" finds "SP".
    cbUF->setCurrentIndex(-1);
    for (int i = 0; i < cbUF->count(); ++i)
        if (SameText(cbUF->itemText(i).toStdString(), uf)) cbUF->setCurrentIndex(i);

    const std::string copias = TextoDoCampo(editcopias);
    // The edit itself stays empty when no number of copies was set, so the fallback of 1 is not
    // written to the INI by the next save.
    numcopias = copias.empty() ? std::string("1") : copias;

    if (EmpresaAberta()) {
        const auto sslType = [&] {
            const std::string ssltype = CampoEmpresa(ColunaSSLType.Campo);
            if (!ssltype.empty()) Selecionar(cbSSLType, TextoParaInteiro(ssltype));
        };
        sslType();
        // Needs the certificate path and the PKCS#11 module already loaded from the INI, and may
        // post a chosen serial number to the company row. The next line must therefore read the
        // row after it. Unlike the lists, an empty serial number in the row also clears the one
        // read from the INI.
        OferecerCertificado();
        edtNumSerie->setText(QString::fromStdString(CampoEmpresa("numeroserie")));
        for (const TColunaLista& c : ColunasListas) {
            const std::string valor = CampoEmpresa(c.Campo);
            if (!valor.empty()) Selecionar(this->*c.Lista, TextoParaInteiro(valor));
        }
        // Applied again so that the company's SSL type has the last word over anything that
        // changed cbSSLType since the first call.
        sslType();
    }
    TrocarBibliotecasRecusadas();

    ROZuCTeDACTeRL1().SetNumCopias(TextoParaInteiro(numcopias));
    AplicarConfiguracao();
}
