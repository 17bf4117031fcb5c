/*
 * Gathers the plain structures the mail step works from, out of the window's widgets, the
 * station's settings and the data sets. The issue in notaEmissaoEnvio.cpp calls all three methods
 * on the GUI thread before it starts the mail task, so the worker gets copies and reads no widget
 * or data set for them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/base/ArquivosEstacao.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/EmailsEmissaoCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/cte/nota.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"

// What the mails of the current CT-e record are made of: the settings tab's mail server, the company row and the
// record.

TServidorEmail Tfrmnota::ServidorEmail() const {
    TServidorEmail servidor;
    servidor.Host = edtHost->text().toStdString();
    servidor.Porta = edtPort->text().toStdString();
    servidor.Usuario = edtUser->text().toStdString();
    servidor.Senha = edtPassword->text().toStdString();
    servidor.TLS = chkTLS->isChecked();
    servidor.SSL = chkSSL->isChecked();
    // A combo box with nothing selected reports -1, which becomes 0, its first entry.
    servidor.Charset = std::max(cbbDefaultCharset->currentIndex(), 0);
    servidor.IdeCharset = std::max(cbbIdeCharSet->currentIndex(), 0);
    servidor.ArquivosCA = ROZuMail().ArquivosCA;
    return servidor;
}

TDadosEmailCTe Tfrmnota::DadosEmailCTe() {
    LerEmpresaConectada(modulo_);
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDadosEmailCTe dados;
    dados.Pasta = CaminhoComBarra(PastasEmpresa(BancoEmpresa()).CTe);
    // The issue later replaces this key and the number with the ones it holds itself, and adds the
    // PDF and XML paths left unset here.
    dados.Chave = ChaveLida(nota.FieldByName("Chave_acesso").Value());
    dados.Numero = nota.FieldByName("NotaFiscal").AsString();
    dados.EmailEmpresa = CampoEmpresa("@email");
    dados.NomeEmpresa = CampoEmpresa("Nome");
    dados.CNPJEmpresa = CampoEmpresa("CNPJ");
    dados.NomeSeguradora = CampoEmpresa("xseg");
    dados.RazaoSocial = nota.FieldByName("RazaoSocial").AsString();
    dados.EmailCliente = nota.FieldByName("emailcli").AsString();
    return dados;
}

TOpcoesEmailsEmissao Tfrmnota::OpcoesEmailsCTe() const {
    const TIniEstacao config(TArquivoEstacao::ConfigCte);
    TOpcoesEmailsEmissao opcoes;
    // Only an exact "S" turns this on; a lower case "s" does not.
    opcoes.Seguradoras = config.Ler(chave::xseg) == "S";
    // Three entries are pushed in this order whatever they hold, so blanks are not filtered here.
    for (const char* campo : {"email1", "email2", "email3"}) opcoes.EmailsSeguradora.push_back(CampoEmpresa(campo));
    opcoes.EmailAtivo = config.Ler(chave::emailativo);
    opcoes.Copia = chkrecebecopia->isChecked();
    return opcoes;
}
