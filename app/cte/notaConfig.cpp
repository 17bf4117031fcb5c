#include "app/cte/nota.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/base/ArquivosEstacao.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"

namespace {

std::string TextoDaCaixa(const QLineEdit* Edit) { return Edit->text().toStdString(); }
void PorTexto(QLineEdit* Edit, const std::string& Valor) { Edit->setText(QString::fromStdString(Valor)); }

// The tax defaults of nota.ini and their edits; a rate the window holds is the default of its key.
struct TPadraoFiscal {
    const char* Chave;
    QLineEdit* Tfrmnota::*Edit;
    std::string Tfrmnota::*ValorJanela;  // null: the default is empty
    bool NaAbertura;                     // also loaded by the creation and the company switch
};

constexpr TPadraoFiscal PadroesFiscais[] = {
    {chave::ICMSREG, &Tfrmnota::ALIQICMS, &Tfrmnota::icmsReg, true},
    {chave::PISREG, &Tfrmnota::ALIQPIS, &Tfrmnota::pisReg, true},
    {chave::CONFINSREG, &Tfrmnota::ALIQCONFINS, &Tfrmnota::confinsReg, true},
    {chave::CODIPI, &Tfrmnota::CODIPI1, nullptr, true},
    {chave::codpis, &Tfrmnota::CODPIS1, nullptr, true},
    {chave::codcofins, &Tfrmnota::CODCOFINS1, nullptr, true},
    {chave::FRETE, &Tfrmnota::FRETE1, nullptr, true},
    {chave::MARCA, &Tfrmnota::MARCA1, nullptr, true},
    {chave::codenqipi, &Tfrmnota::CODenqipi, nullptr, false},
};

// The connection values of configcte.ini, the window's value each is read into and the edit that shows it.
struct TValorConexao {
    const char* Chave;
    std::string Tfrmnota::*Valor;
    QLineEdit* Tfrmnota::*Edit;  // null: read and kept, never shown nor written
};

constexpr TValorConexao ValoresConexao[] = {
    {chave::zhost, &Tfrmnota::host, &Tfrmnota::edhost},
    {chave::zport, &Tfrmnota::porta, &Tfrmnota::edporta},
    {chave::zroot, &Tfrmnota::root, nullptr},
    {chave::zsenha, &Tfrmnota::senha, nullptr},
    {chave::zdatabase, &Tfrmnota::database, &Tfrmnota::eddatabase},
    {chave::usuario, &Tfrmnota::usuario, &Tfrmnota::edusuario},
    {chave::tipoemissor, &Tfrmnota::tipoemissor, &Tfrmnota::edtipoemissor},
};

}  // namespace

void Tfrmnota::GravarPadroesFiscais() {
    regime = combotiponota->currentText().toStdString();
    {
        TIniEstacao nota(TArquivoEstacao::Nota);
        nota.Gravar(chave::TIPONOTA, regime);
        for (const auto& p : PadroesFiscais) nota.Gravar(p.Chave, TextoDaCaixa(this->*p.Edit));
    }
    lblTipoNota->setText(QString::fromStdString(regime));
    CarregarPadroesFiscais();
}

void Tfrmnota::CarregarPadroesFiscais() {
    const TIniEstacao nota(TArquivoEstacao::Nota);
    regime = nota.Ler(chave::TIPONOTA, regime);
    combotiponota->setCurrentText(QString::fromStdString(regime));
    for (const auto& p : PadroesFiscais) {
        std::string valor = nota.Ler(p.Chave, p.ValorJanela ? this->*p.ValorJanela : "");
        if (p.ValorJanela) this->*p.ValorJanela = valor;
        PorTexto(this->*p.Edit, valor);
    }
}

// The creation and the company switch load the eight defaults with empty texts for missing keys.
void Tfrmnota::PreencherPadroesFiscais() {
    const TIniEstacao nota(TArquivoEstacao::Nota);
    for (const auto& p : PadroesFiscais) {
        if (p.NaAbertura) PorTexto(this->*p.Edit, nota.Ler(p.Chave));
    }
}

void Tfrmnota::AlterarDataCertificado() {
    TIniEstacao nota(TArquivoEstacao::Nota);
    const std::string atual = nota.Ler(chave::DATACERTIFICADO);
    Prompter().Mensagem(AvisoDataCertificado);
    const std::string data = PerguntarDataCertificado("VENCIMENTO  00/00/0000", atual).value_or(atual);
    nota.Gravar(chave::DATACERTIFICADO, data);
    DTCERT->setText(QString::fromStdString(data));
}

std::optional<std::string> Tfrmnota::PerguntarDataCertificado(const char* Rotulo, std::string Inicial) {
    for (;;) {
        const std::optional<std::string> data =
            Prompter().PerguntarTexto("DATA VENCIMENTO CERTIFICADO", Rotulo, Inicial);
        if (!data || DataDigitadaValida(*data)) return data;
        Prompter().Mensagem("Data de vencimento do certificado inválida: '" + *data +
                            "'. Informe a data no formato 00/00/0000.");
        Inicial = *data;
    }
}

void Tfrmnota::LerValoresConexao() {
    const TIniEstacao config(TArquivoEstacao::ConfigCte);
    for (const auto& v : ValoresConexao) this->*v.Valor = config.Ler(v.Chave, this->*v.Valor);
}

void Tfrmnota::CarregarConfig() {
    LerValoresConexao();
    for (const auto& v : ValoresConexao)
        if (v.Edit) PorTexto(this->*v.Edit, this->*v.Valor);
}

// zroot and zsenha are never written here: the password stays as it was stored, encrypted.
void Tfrmnota::GravarConfig() {
    for (const auto& v : ValoresConexao)
        if (v.Edit && (this->*v.Edit)->text().isEmpty()) {
            Prompter().Mensagem("Não pode haver campos em branco.");
            return;
        }
    TIniEstacao config(TArquivoEstacao::ConfigCte);
    for (const auto& v : ValoresConexao)
        if (v.Edit) config.Gravar(v.Chave, TextoDaCaixa(this->*v.Edit));
}
