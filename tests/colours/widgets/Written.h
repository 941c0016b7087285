// A fixture of the literal_colours check: each line below must be reported.
inline void paint(QPainter* painter) {
    painter->fillRect(rect, Qt::white);
    painter->setPen(QColor(52, 152, 219));
    label->setStyleSheet(QStringLiteral("color: #3498db;"));
    painter->fillRect(rect, QColor(0, 0, 0, 128));  // allowed: a translucent black backdrop
}
