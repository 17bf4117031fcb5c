/*
 * Writes the test's certificate and mail settings straight into the window's widgets, as typed or
 * chosen values; the mail port is read from the running SMTP peer, so the peer has to exist first.
 */
#include "JanelaFiscalFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/base/RadioGroup.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "fiscal/xml/ROZuDFeSSLTipos.h"

void ConfigurarCertificadoTeste(Tfrmnota& J, const std::string& Pfx) {
    J.edtCaminho->setText(Q(Pfx));
    J.edtSenha->setText(SenhaCertificadoTeste);
    J.edtNumSerie->clear();
    // Enumeration values serve as item indexes here, which holds only while each list keeps its
    // names in ordinal order.
    J.cbCryptLib->setCurrentIndex(cryOpenSSL);
    J.cbXmlSignLib->setCurrentIndex(xsLibXml2);
    J.cbHttpLib->setCurrentIndex(httpWinHttp);
    J.rgTipoAmb->SetItemIndex(1);
    J.edtArquivosCA->setText(Q(CertificadoTeste("ca.pem")));
}

void ConfigurarEmailTeste(Tfrmnota& J, const TPeerSmtp& Smtp) {
    J.edtHost->setText("127.0.0.1");
    J.edtPort->setText(Q(Smtp.Porta()));
    J.edtUser->setText("fiscal@transportes.test");
    J.edtPassword->setText("Senha#1");
    J.chkrecebecopia->setChecked(true);
}
