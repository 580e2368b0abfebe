#!/usr/bin/perl
# Writes a small table with an independent writer: three records, the third deleted.
# (This writer cuts the front off a number wider than its field: 12.5 in N 7.5
# would be stored as "2.50000", so the values here fit their fields.)
use strict;
use warnings;
use XBase;

my $table = XBase->create(
    name => $ARGV[0],
    field_names => [qw(NAME AMOUNT RATE WHEN OK)],
    field_types => [qw(C N N D L)],
    field_lengths => [12, 11, 7, 8, 1],
    field_decimals => [0, 2, 5, 0, 0],
) or die XBase->errstr;
$table->set_record(0, "Zo\xEB \x80", 1234.5, 9.125, "20000301", 1) or die $table->errstr;
$table->set_record(1, "second", -3.25, 0.125, undef, 0) or die $table->errstr;
$table->set_record(2, "gone", 7, 1, "19991231", 1) or die $table->errstr;
$table->delete_record(2) or die $table->errstr;
$table->close;
